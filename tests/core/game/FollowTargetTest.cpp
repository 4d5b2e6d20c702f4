/*
 * Drives a follower towards a target and checks where it stands after a known number of frames.
 * The tests cover the timed glide, speed-based smoothing, axis limits, loss of the target and
 * rotation.
 */
#include <gtest/gtest.h>

#include "core/FollowTarget.h"
#include "tests/support/EngineFixture.h"

namespace {

// The target stands at x = 10 and the follower starts at the origin, so the follower's x shows how
// far it has come.
class FollowTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        target = Engine::CreateObject("target");
        follower = Engine::CreateObject("follower");
        follow = follower->AddComponent<FollowTarget>();
        target->transform()->SetPosition({10.f, 0.f, 0.f});
    }
    Vector3 Pos() const { return follower->transform()->position(); }
    SceneObject* target = nullptr;
    SceneObject* follower = nullptr;
    FollowTarget* follow = nullptr;
};

TEST_F(FollowTest, TimedGlideReachesTheGoalAfterOneSecond) {
    follow->lerping = true;
    follow->lerpSpeed = 1.f;
    follow->references.offset = {0.f, 2.f, 0.f};
    follow->SetTarget(target->transform());
    // lerpTime is 0 when a glide starts, counts up while it runs and is -1 once it has ended.
    EXPECT_EQ(follow->lerpTime, 0.f);
    Frames(30, 1.f / 60.f);
    EXPECT_GT(Pos().x, 0.f);
    EXPECT_LT(Pos().x, 10.f);
    EXPECT_GT(follow->lerpTime, 0.f);
    // 61 frames are just over one second; the glide must land exactly on target plus offset.
    Frames(31, 1.f / 60.f);
    EXPECT_EQ(follow->lerpTime, -1.f);
    EXPECT_EQ(Pos(), (Vector3{10.f, 2.f, 0.f}));
}

TEST_F(FollowTest, SmoothingAndInstantFollow) {
    follow->moveSpeed = 0.f;  // factor 0: frozen while following
    follow->SetTarget(target->transform());
    Frames(5);
    EXPECT_EQ(Pos(), Vector3::zero());
    follow->moveSpeed = 6.f;
    Frame(0.1f);
    // The factor is speed times frame time, 6 * 0.1 = 0.6, which covers 6 of the 10 units.
    EXPECT_NEAR(Pos().x, 6.f, 1e-4);  // lerp by 0.6
    // A negative speed turns smoothing off, and the follower jumps to the goal in one frame.
    follow->moveSpeed = -1.f;
    Frame();
    EXPECT_EQ(Pos(), (Vector3{10.f, 0.f, 0.f}));
}

TEST_F(FollowTest, LocksAndRangeClampX) {
    int calls = 0;
    follow->CameraMovedCallback = [&] { ++calls; };
    Frames(3);
    EXPECT_EQ(calls, 0) << "no target, no callback";
    follow->useRangeX = true;
    follow->rangeX = {-5.f, 5.f};
    target->transform()->SetPosition({8.f, 3.f, 0.f});
    follow->SetTarget(target->transform());
    Frame();
    // The target's x of 8 is cut to 5, while y is not limited. The callback runs once for the
    // frame that followed.
    EXPECT_EQ(Pos().x, 5.f);
    EXPECT_EQ(Pos().y, 3.f);
    EXPECT_EQ(calls, 1);
    follow->rangeX = {6.f, 2.f};  // lower bound above upper: the lower bound wins
    Frame();
    EXPECT_EQ(Pos().x, 6.f);
    follow->useRangeX = false;
    follow->lockY = true;
    target->transform()->SetPosition({1.f, 9.f, 0.f});
    Frame();
    // With the range off, x follows to 1, but the locked y keeps the follower's own 3 and ignores
    // the target's 9.
    EXPECT_EQ(Pos(), (Vector3{1.f, 3.f, 0.f}));
}

TEST_F(FollowTest, DestroyedOrEmptyTargetStopsFollowingInPlace) {
    follow->SetTarget(target->transform());
    Frame();
    Engine::Destroy(target);
    Frames(2);
    // The destroyed target reads as null, and the follower stays where it last stood.
    EXPECT_EQ(follow->Target(), nullptr);
    EXPECT_EQ(Pos(), (Vector3{10.f, 0.f, 0.f}));
}

TEST_F(FollowTest, SmoothRotationIgnoresSmallTurns) {
    follow->followRotation = true;
    follow->smoothRotation = true;
    follow->SetTarget(target->transform());
    target->transform()->SetEulerAngles({0.f, 0.f, 90.f});
    Frame();
    // currentAngle is the angle the tween is heading for, so it reads 90 after one frame, before
    // the turn is finished.
    EXPECT_NEAR(follow->currentAngle, 90.f, 1e-3);
    Frames(40);  // the 0.5 s tween has ended
    EXPECT_NEAR(follower->transform()->eulerAngles().z, 90.f, 1e-2);
    target->transform()->SetEulerAngles({0.f, 0.f, 98.f});  // within 10 degrees: no new tween
    Frames(40);
    EXPECT_NEAR(follow->currentAngle, 90.f, 1e-3);
    EXPECT_NEAR(follower->transform()->eulerAngles().z, 90.f, 1e-2);
    // 60 degrees from the last goal, well past the 10 degree limit, so a new tween starts.
    target->transform()->SetEulerAngles({0.f, 0.f, 150.f});
    Frames(40);
    EXPECT_NEAR(follower->transform()->eulerAngles().z, 150.f, 1e-2);
}

}  // namespace
