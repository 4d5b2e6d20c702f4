/*
 * Exercises single tweens through whole engine frames: a test starts one or more, advances time
 * with Frame, then looks at the value the setter wrote, the callback counts and the state of the
 * handle. Many use a linear ease so that expected values are plain fractions of the duration.
 * Other tests cover what can cut a tween short, such as a kill, an engine reset, a destroyed
 * target or bad input. A handle may outlive its tween, and killing through it then changes
 * nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace {

class TweenTest : public EngineFixture {
protected:
    static constexpr float kDt = 0.1f;
    float value = 0.f;
    int updates = 0;
    int completes = 0;

    // The start isn't passed in: it is read through the getter, so a test sets value first to
    // choose where the tween begins.
    Tween Linear(float end, float duration) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnUpdate([this] { ++updates; })
            .OnComplete([this] { ++completes; });
    }
};

TEST_F(TweenTest, PlaysOverItsDurationByGameTimeAndCompletesOnce) {
    Tween t = Linear(10.f, 0.5f);
    EXPECT_TRUE(t.IsActive());
    std::vector<float> seen;
    for (int i = 0; i < 7; ++i) {
        Frame(kDt);
        seen.push_back(value);
    }
    // Each 0.1 s frame is a fifth of the duration and adds 2. The two frames past the end must
    // leave the value and both counts alone; the fifth update is the one that lands on 10.
    const std::vector<float> expected = {2.f, 4.f, 6.f, 8.f, 10.f, 10.f, 10.f};
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-4f) << "frame " << i + 1;
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(updates, 5);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tween t = Tween::To([this] { return value; }, [this](float v) { value = v; }, 10.f, 1.f);
    EXPECT_EQ(t.GetEase(), Ease::OutQuad);
    Frame(kDt);
    Frame(kDt);
    // After 0.2 of 1 s the ease gives 1 - 0.8^2 = 0.36, so the value is 3.6.
    EXPECT_NEAR(value, 10.f * EaseFunction(Ease::OutQuad, 0.2f), 1e-4f);
}

TEST_F(TweenTest, ThreeFramesOfATenthFinishAThreeTenthTween) {
    // 3 x 0.1f falls a hair short of 0.3f in binary; the pop-up's button must not wait a 4th frame.
    Linear(1.f, 0.3f);
    Frames(3, kDt);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(value, 1.f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    // With the 0.25 s delay the third frame, at 0.3 s, is 0.05 s into the tween: a quarter of the
    // way from 4 to 10 is 5.5. The fourth gives 4 + 6 x 0.75 = 8.5. Time left over from the delay
    // counts towards the tween.
    Tween t = Linear(10.f, 0.2f).SetDelay(0.25f);
    Frame(kDt);
    value = 4.f;  // changed while the tween waits: it must start from here
    Frame(kDt);
    EXPECT_FLOAT_EQ(value, 4.f);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(t.IsPlaying());
    Frame(kDt);
    EXPECT_NEAR(value, 5.5f, 1e-4f);
    Frame(kDt);
    EXPECT_NEAR(value, 8.5f, 1e-4f);
    EXPECT_EQ(completes, 0);
    Frame(kDt);
    EXPECT_FLOAT_EQ(value, 10.f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, FollowsTheTimeScaleUnlessToldToIgnoreIt) {
    float other = 0.f;
    Linear(10.f, 1.f);
    Tween::To([&] { return other; }, [&](float v) { other = v; }, 10.f, 1.f)
        .SetEase(Ease::Linear)
        .SetIgnoreTimeScale();
    Time::SetTimeScale(0.5f);
    Frames(2, kDt);
    // Two frames at half speed are 0.1 s of scaled time but 0.2 s of unscaled time. At scale 0 the
    // first tween stands still while the second goes on to 0.4 s.
    EXPECT_NEAR(value, 1.f, 1e-4f);
    EXPECT_NEAR(other, 2.f, 1e-4f);
    Time::SetTimeScale(0.f);
    Frames(2, kDt);
    EXPECT_NEAR(value, 1.f, 1e-4f);
    EXPECT_NEAR(other, 4.f, 1e-4f);
}

TEST_F(TweenTest, VectorColourAndRotationTweensReachTheirEndsExactly) {
    SceneObject* o = Engine::CreateObject("o");
    Transform* t = o->transform();
    t->SetLocalPosition({1.f, 2.f, 3.f});
    Color c = Color::white();
    Tweens::LocalMoveX(t, 5.f, 0.2f).SetEase(Ease::Linear);
    Tweens::Scale(t, 0.25f, 0.2f).SetEase(Ease::OutBack);
    Tweens::Rotate(t, Vector3{0.f, 0.f, 90.f}, 0.2f).SetEase(Ease::Linear);
    Tween::To([&] { return c; }, [&](Color v) { c = v; }, Color::clear(), 0.2f).SetEase(Ease::Linear);
    Frame(kDt);
    EXPECT_NEAR(t->localPosition().x, 3.f, 1e-4f);
    EXPECT_FLOAT_EQ(t->localPosition().y, 2.f);  // one axis only
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    EXPECT_NEAR(t->eulerAngles().z, 45.f, 0.5f);
    Frame(kDt);
    // Compared exactly: the last step must land on the end value itself and leave y and z as they
    // were.
    EXPECT_EQ(t->localPosition(), Vector3(5.f, 2.f, 3.f));
    EXPECT_EQ(t->localScale(), Vector3(0.25f, 0.25f, 0.25f));
    EXPECT_EQ(c, Color::clear());
    EXPECT_NEAR(t->eulerAngles().z, 90.f, 1e-3f);
}

TEST_F(TweenTest, OutBackOvershootsBeforeSettling) {
    SceneObject* o = Engine::CreateObject("popup");
    o->transform()->SetLocalScale(Vector3::zero());
    Tweens::Scale(o->transform(), 1.f, 0.3f).SetEase(Ease::OutBack);
    float peak = 0.f;
    for (int i = 0; i < 30; ++i) {
        Frame(0.01f);
        peak = std::fmax(peak, o->transform()->localScale().x);
    }
    EXPECT_GT(peak, 1.05f);
    EXPECT_FLOAT_EQ(o->transform()->localScale().x, 1.f);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    Linear(10.f, 0.2f).SetLoops(2, LoopType::Restart);
    float yoyo = 0.f;
    Tween::To([&] { return yoyo; }, [&](float v) { yoyo = v; }, 10.f, 0.2f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo);
    std::vector<float> restart, back;
    for (int i = 0; i < 4; ++i) {
        Frame(kDt);
        restart.push_back(value);
        back.push_back(yoyo);
    }
    // Restart begins again from 0 and so ends on 10; Yoyo turns round at 10 and finishes back at
    // 0. The completion count belongs to the first tween and rises once for both loops together.
    EXPECT_NEAR(restart[0], 5.f, 1e-4f);
    EXPECT_NEAR(restart[2], 5.f, 1e-4f);
    EXPECT_NEAR(restart[3], 10.f, 1e-4f);
    EXPECT_NEAR(back[1], 10.f, 1e-4f);
    EXPECT_NEAR(back[2], 5.f, 1e-4f);
    EXPECT_NEAR(back[3], 0.f, 1e-4f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    Tween t = Linear(1.f, 0.2f).SetLoops(-1);
    Frames(50, kDt);
    EXPECT_TRUE(t.IsActive());
    // Fifty frames are 25 loops of 0.2 s; reaching the end of a loop isn't completion.
    EXPECT_EQ(completes, 0);
    t.Kill(true);  // finishes the loop under way
    EXPECT_FLOAT_EQ(value, 1.f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

// Kill, with and without completing, from outside and from the tween's own callbacks.
TEST_F(TweenTest, KillSemantics) {
    // complete is the argument given to Kill; fromOwnUpdate makes the tween kill itself inside its
    // update callback instead of being killed between frames. Both routes act at value 4, after
    // two frames, so their results must agree.
    struct Case {
        const char* name;
        bool complete;
        bool fromOwnUpdate;
        float expectedValue;
        int expectedCompletes;
    };
    const Case cases[] = {
        {"kill", false, false, 4.f, 0},
        {"kill and complete", true, false, 10.f, 1},
        {"kill from own update", false, true, 4.f, 0},
        {"complete from own update", true, true, 10.f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        value = 0.f;
        completes = updates = 0;
        Tween t = Linear(10.f, 0.5f);
        if (c.fromOwnUpdate) {
            Tween* self = &t;
            t.OnUpdate([&, self] {
                ++updates;
                // The margin allows for rounding, as 4 may arrive slightly low. Completing from in
                // here moves the value to 10 while the callback is still running, and completion
                // must still be counted once.
                if (value >= 4.f - 1e-4f) self->Kill(c.complete);
            });
            Frames(2, kDt);
        } else {
            Frames(2, kDt);
            t.Kill(c.complete);
        }
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(t.IsPlaying());
        EXPECT_NEAR(value, c.expectedValue, 1e-4f);
        EXPECT_EQ(completes, c.expectedCompletes);
        Frames(5, kDt);
        EXPECT_NEAR(value, c.expectedValue, 1e-4f);
        EXPECT_EQ(completes, c.expectedCompletes);
        // Killing again, completed or not, changes nothing.
        t.Kill(true);
        t.Kill();
        EXPECT_EQ(completes, c.expectedCompletes);
    }
}

TEST_F(TweenTest, HandlesStaySafeAfterTheTweenEndsAndAfterTheWorldIsReset) {
    Tween empty;
    EXPECT_FALSE(empty.IsActive());
    empty.Kill(true);
    // Setters on an empty handle do nothing and still return a handle, so chaining works.
    empty.SetEase(Ease::OutBack).SetDelay(1.f).OnComplete([] {});
    EXPECT_FALSE(static_cast<bool>(empty));

    Tween done = Linear(1.f, 0.1f);
    Tween running = Linear(1.f, 10.f);
    Frame(kDt);
    EXPECT_FALSE(done.IsActive());
    EXPECT_TRUE(running.IsActive());
    Engine::Reset();
    EXPECT_FALSE(running.IsActive());
    running.Kill(true);  // the world is gone: nothing runs
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    Tween t = Linear(10.f, 0.4f);
    Frame(kDt);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Frames(3, kDt);
    // One frame is a quarter of the 0.4 s; the paused frames don't count, so three more after Play
    // reach the end.
    EXPECT_NEAR(value, 2.5f, 1e-4f);
    t.Play();
    Frames(3, kDt);
    EXPECT_FLOAT_EQ(value, 10.f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, ATweenStartedFromACallbackBeginsOnTheNextFrame) {
    float second = 0.f;
    Tween follow;
    Linear(1.f, 0.1f).OnComplete([&] {
        follow =
            Tween::To([&] { return second; }, [&](float v) { second = v; }, 1.f, 0.2f).SetEase(Ease::Linear);
    });
    Frame(kDt);
    EXPECT_TRUE(follow.IsActive());
    EXPECT_FLOAT_EQ(second, 0.f);
    Frame(kDt);
    EXPECT_NEAR(second, 0.5f, 1e-4f);
}

class Holder : public Component {
public:
    float size = 1.f;
};

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsQuietly) {
    SceneObject* o = Engine::CreateObject("target");
    Holder* h = o->AddComponent<Holder>();
    // The getter and setter hold a raw pointer, so the reference passed as target is what must
    // stop the tween before they touch a destroyed component.
    Tween onComponent = Tween::To(
        Ref<Component>(h), [h] { return h->size; }, [h](float v) { h->size = v; }, 5.f, 1.f);
    Tween onTransform = Tweens::Move(o->transform(), {10.f, 0.f, 0.f}, 1.f);
    int calls = 0;
    onComponent.OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    onTransform.OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    Frame(kDt);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(Tweens::IsTweening(o->transform()));

    Engine::Destroy(o);
    Frame(kDt);  // still alive during this frame's tween step; gone at its end
    // Taken after the frame in which the destroy takes effect, since that frame may still call the
    // update callbacks.
    int before = calls;
    Frames(20, kDt);
    EXPECT_EQ(calls, before);
    EXPECT_FALSE(onComponent.IsActive());
    EXPECT_FALSE(onTransform.IsActive());
    onTransform.Kill(true);  // completing a tween of a dead object must not touch it
    EXPECT_EQ(calls, before);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, AnEmptyReferenceTargetMeansTheTweenNeverRuns) {
    Ref<Component> gone;
    int calls = 0;
    Tween t = Tween::To(
                  gone, [&] { return value; }, [&](float v) { value = v, ++calls; }, 1.f, 0.1f)
                  .OnComplete([&] { ++calls; });
    // The tween is as long as this frame, so a live one would have both written its value and
    // completed.
    Frame(kDt);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    SceneObject* a = Engine::CreateObject("a");
    SceneObject* b = Engine::CreateObject("b");
    Tween ta = Tweens::Scale(a->transform(), 2.f, 1.f);
    Tweens::Move(a->transform(), {1.f, 1.f, 0.f}, 1.f);
    Tween tb = Tweens::Scale(b->transform(), 2.f, 1.f);
    Frame(kDt);
    // The result is the number of tweens stopped, here the scale and the move. With completion
    // asked for, both jump to their ends though only 0.1 of 1 s has passed.
    EXPECT_EQ(Tweens::Kill(a->transform(), true), 2);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_EQ(a->transform()->localScale(), Vector3(2.f, 2.f, 2.f));
    EXPECT_EQ(a->transform()->position(), Vector3(1.f, 1.f, 0.f));
    EXPECT_TRUE(tb.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(a->transform()));
}

TEST_F(TweenTest, BadInputLogsAndGivesASafeDefault) {
    LogCapture log;
    Tween noTransform = Tweens::Scale(nullptr, 1.f, 0.3f);
    EXPECT_FALSE(noTransform.IsActive());
    Tween noSetter = Tween::To([] { return 0.f; }, nullptr, 1.f, 0.3f);
    EXPECT_FALSE(noSetter.IsActive());
    Tween negative = Linear(3.f, -1.f);  // treated as instant
    Frame(kDt);
    EXPECT_FLOAT_EQ(value, 3.f);
    EXPECT_EQ(completes, 1);
    EXPECT_GE(log.Count(LogLevel::Error), 2);
    EXPECT_GE(log.Count(LogLevel::Warning), 1);
}

TEST_F(TweenTest, DelayedCallAndValueTween) {
    int called = 0;
    // 0.25 s falls between the second and third frames, so the call comes in the third.
    Tween::DelayedCall(0.25f, [&] { ++called; });
    std::vector<float> got;
    Tween::Value([&](float v) { got.push_back(v); }, 10.f, 20.f, 0.2f).SetEase(Ease::Linear);
    Frames(2, kDt);
    EXPECT_EQ(called, 0);
    Frame(kDt);
    EXPECT_EQ(called, 1);
    // Two values for two frames: the start value 10 isn't sent to the setter. The size is
    // asserted, not just expected, because the lines below index the list.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0], 15.f, 1e-4f);
    EXPECT_FLOAT_EQ(got[1], 20.f);
}

}  // namespace
