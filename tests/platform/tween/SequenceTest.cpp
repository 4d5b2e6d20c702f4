/*
 * Drives sequences frame by frame through the engine fixture and checks when their pieces run.
 * Tweens write into the fixture's values and callbacks add names to its events list, so a test
 * reads progress from the one and order from the other. A sequence is built first and starts with
 * the frames that follow; from then on it takes no more pieces. The tests also cover killing,
 * looping, a destroyed target and pieces that are refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace {

class SequenceTest : public EngineFixture {
protected:
    std::vector<std::string> events;
    std::vector<float> values = std::vector<float>(4, 0.f);

    // Linear, so that the value at a given time is plain arithmetic: end 1 over 0.4 s stands at
    // 0.25 after 0.1 s. The name is logged on completion.
    Tween Track(int i, float end, float duration, const std::string& name) {
        return Tween::To([this, i] { return values[i]; }, [this, i](float v) { values[i] = v; }, end,
                         duration)
            .SetEase(Ease::Linear)
            .OnComplete([this, name] { events.push_back(name); });
    }
    std::function<void()> Note(const std::string& name) {
        return [this, name] { events.push_back(name); };
    }
};

// The participant's drop-in animation: a move, a callback, three scale steps, a final callback.
TEST_F(SequenceTest, PlaysItsPiecesInOrderEachStartingWhereThePreviousEnded) {
    SceneObject* o = Engine::CreateObject("participant");
    Transform* t = o->transform();
    t->SetLocalPosition({0.f, 0.f, -15.f});
    Sequence s = Sequence::Create()
                     .Append(Tweens::LocalMoveZ(t, 0.f, 0.25f).SetEase(Ease::Linear))
                     .AppendCallback(Note("shadow off"))
                     .Append(Tweens::Scale(t, Vector3{1.2f, 1.2f, 0.5f}, 0.1f).SetEase(Ease::Linear))
                     .Append(Tweens::Scale(t, Vector3{0.8f, 0.8f, 2.f}, 0.1f).SetEase(Ease::Linear))
                     .Append(Tweens::Scale(t, Vector3{1.f, 1.f, 1.f}, 0.1f).SetEase(Ease::Linear))
                     .AppendCallback(Note("started"))
                     .OnComplete(Note("complete"));
    // 0.25 for the move plus three scale steps of 0.1; the callbacks take no time.
    EXPECT_FLOAT_EQ(s.Duration(), 0.55f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // the children belong to the sequence

    Frames(5, 0.05f);  // 0.25 s
    EXPECT_NEAR(t->localPosition().z, 0.f, 1e-4f);
    EXPECT_EQ(events, std::vector<std::string>{"shadow off"});
    Frames(3, 0.05f);  // 0.40 s: half-way from 1.2 to 0.8
    // The second scale step runs from 0.35 to 0.45 s. It starts from where the first ended, so
    // half-way gives x = (1.2 + 0.8) / 2 = 1 and z = (0.5 + 2) / 2 = 1.25.
    EXPECT_NEAR(t->localScale().x, 1.f, 1e-3f);
    EXPECT_NEAR(t->localScale().z, 1.25f, 1e-3f);
    Frames(3, 0.05f);
    EXPECT_EQ(t->localScale(), Vector3::one());
    EXPECT_EQ(events, (std::vector<std::string>{"shadow off", "started", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, JoinInsertAndIntervalPlaceThePieces) {
    // a runs from 0 to 0.2, b from 0 to 0.4, the interval from 0.4 to 0.6 and c from 0.6 to 0.8. d
    // is set at 0.1 to 0.3 and the callback at 0.5; both lie inside that span, so the length stays
    // 0.8.
    Sequence s = Sequence::Create()
                     .Append(Track(0, 1.f, 0.2f, "a"))
                     .Join(Track(1, 1.f, 0.4f, "b"))  // with a
                     .AppendInterval(0.2f)            // after b
                     .Append(Track(2, 1.f, 0.2f, "c"))
                     .Insert(0.1f, Track(3, 1.f, 0.2f, "d"))
                     .InsertCallback(0.5f, Note("at 0.5"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.8f);
    Frame(0.1f);
    EXPECT_NEAR(values[0], 0.5f, 1e-4f);
    EXPECT_NEAR(values[1], 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(values[3], 0.f);
    Frames(5, 0.1f);  // 0.6 s: inside the interval, c not yet begun
    EXPECT_FLOAT_EQ(values[2], 0.f);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "d", "b", "at 0.5"}));
    Frames(2, 0.1f);
    EXPECT_FLOAT_EQ(values[2], 1.f);
    EXPECT_EQ(events.back(), "c");
}

TEST_F(SequenceTest, ALongFrameStillRunsEveryPieceInTimelineOrder) {
    // The delta cap must exceed the 5 s frame, so that the whole 1.6 s timeline passes in a single
    // step.
    Time::SetMaximumDeltaTime(10.f);
    // The returned handle is dropped; the sequence plays on without it.
    Sequence::Create()
        .AppendCallback(Note("first"))
        .Append(Track(0, 1.f, 0.3f, "a"))
        .AppendCallback(Note("between"))
        .Append(Track(1, 1.f, 0.3f, "b"))
        .AppendInterval(1.f)
        .AppendCallback(Note("last"))
        .OnComplete(Note("complete"));
    Frame(5.f);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "a", "between", "b", "last", "complete"}));
    EXPECT_FLOAT_EQ(values[0], 1.f);
    EXPECT_FLOAT_EQ(values[1], 1.f);
}

TEST_F(SequenceTest, KillingTheSequenceStopsItsChildren) {
    Tween a = Track(0, 1.f, 0.4f, "a");
    Sequence s = Sequence::Create().Append(a).AppendCallback(Note("after a")).OnComplete(Note("complete"));
    Frame(0.1f);
    EXPECT_TRUE(a.IsActive());
    s.Kill();
    EXPECT_FALSE(a.IsActive());
    Frames(10, 0.1f);
    // Where the child stood when it was killed, 0.1 of 0.4 s in; ten more frames leave it there.
    EXPECT_NEAR(values[0], 0.25f, 1e-4f);
    EXPECT_TRUE(events.empty());
}

TEST_F(SequenceTest, KillAndCompleteJumpsToTheEndAndRunsWhatWasSkipped) {
    Sequence s = Sequence::Create()
                     .Append(Track(0, 1.f, 0.4f, "a"))
                     .AppendCallback(Note("after a"))
                     .Append(Track(1, 2.f, 0.4f, "b"))
                     .OnComplete(Note("complete"));
    Frame(0.1f);
    // Completing finishes the running tween, then runs the skipped callback and tween in timeline
    // order, and the sequence's own callback last.
    s.Kill(true);
    EXPECT_FLOAT_EQ(values[0], 1.f);
    EXPECT_FLOAT_EQ(values[1], 2.f);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "after a", "b", "complete"}));
    Frames(10, 0.1f);
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(SequenceTest, ReplacingARunningRotationSequenceWithoutCompletingIt) {
    SceneObject* o = Engine::CreateObject("follower");
    Transform* t = o->transform();
    Sequence rotation = Sequence::Create().Append(Tweens::Rotate(t, Vector3{0.f, 0.f, 90.f}, 0.5f));
    Frames(2, 0.1f);
    float reached = t->eulerAngles().z;
    EXPECT_GT(reached, 0.f);
    EXPECT_LT(reached, 90.f);
    rotation.Kill();
    rotation = Sequence::Create().Append(Tweens::Rotate(t, Vector3{0.f, 0.f, 20.f}, 0.5f));
    // A frame of zero length starts the new sequence without advancing it, so its start value can
    // be seen.
    Frame(0.f);
    EXPECT_NEAR(t->eulerAngles().z, reached, 1e-3f);  // the new one starts where the old one stopped
    Frames(6, 0.1f);
    EXPECT_NEAR(t->eulerAngles().z, 20.f, 1e-3f);
}

TEST_F(SequenceTest, ChildTargetDestroyedSkipsThatChildOnly) {
    SceneObject* gone = Engine::CreateObject("gone");
    Sequence::Create()
        .Append(Tweens::Scale(gone->transform(), 3.f, 0.2f).OnComplete(Note("gone scaled")))
        .Append(Track(0, 1.f, 0.2f, "a"))
        .OnComplete(Note("complete"));
    // The object goes away before the 0.2 s scale can finish, so that tween's callback stays
    // silent while the rest of the sequence goes on to completion.
    Engine::Destroy(gone);
    Frames(6, 0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "complete"}));
}

TEST_F(SequenceTest, LoopsReplayTheTimeline) {
    Sequence s = Sequence::Create()
                     .AppendCallback(Note("start"))
                     .Append(Track(0, 1.f, 0.2f, "a"))
                     .SetLoops(2)
                     .OnComplete(Note("complete"));
    Frame(0.1f);
    EXPECT_NEAR(values[0], 0.5f, 1e-4f);
    Frame(0.1f);
    Frame(0.1f);  // second loop: back to the start value, then half-way
    // Had the second loop read its start value afresh, it would run from 1 to 1 and show 1 here,
    // not 0.5.
    EXPECT_NEAR(values[0], 0.5f, 1e-4f);
    Frame(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "a", "start", "a", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RefusesTweensThatArePlayingOrAlreadyNested) {
    LogCapture log;
    Tween playing = Track(0, 1.f, 1.f, "p");
    Frame(0.1f);
    // Made after the frame, so it hasn't started and may be nested once; first takes it, which is
    // why second refuses it.
    Tween nested = Track(1, 1.f, 0.2f, "n");
    Sequence first = Sequence::Create().Append(nested);
    Sequence second = Sequence::Create().Append(playing).Append(nested);
    EXPECT_FLOAT_EQ(second.Duration(), 0.f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(playing.IsActive());  // left running on its own

    Sequence none;
    none.Append(Track(2, 1.f, 0.2f, "x"));  // an empty handle builds nothing
    EXPECT_FALSE(none.IsActive());
}

TEST_F(SequenceTest, BuildingAfterItStartedIsIgnored) {
    LogCapture log;
    Sequence s = Sequence::Create().Append(Track(0, 1.f, 0.2f, "a"));
    Frame(0.1f);
    s.Append(Track(1, 1.f, 0.2f, "late"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.2f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
