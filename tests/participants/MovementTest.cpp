#include <algorithm>
#include <cmath>

#include "arena/Playground.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "tests/participants/ParticipantFixture.h"

using MovementTest = ParticipantFixture;

TEST_F(MovementTest, UntouchedJoystickHeadsAlongXAndReleaseKeepsTheLastDirection) {
    Player* human = SpawnHuman({0.f, 0.f});
    ASSERT_NE(human, nullptr);
    Frames(90);
    EXPECT_NEAR(Heading(human), 0.f, 1.f);  // up axis along +x
    Vector3 before = human->transform()->position();
    Frames(30);
    Vector3 moved = human->transform()->position() - before;
    EXPECT_GT(moved.x, 4.5f);
    EXPECT_NEAR(moved.y, 0.f, 0.2f);

    Stick({0.f, 1.f});
    Frames(90);
    EXPECT_NEAR(Heading(human), 90.f, 1.f);
    Stick({0.f, 0.f});
    Vector3 at = human->transform()->position();
    Frames(60);
    EXPECT_NEAR(Heading(human), 90.f, 1.f);
    EXPECT_GT(human->transform()->position().y - at.y, 9.f);  // never stops
}

// The turn uses the frame step capped at 0.04 s: a long frame turns no further.
TEST_F(MovementTest, LongFrameTurnsLikeAFortiethOfASecond) {
    auto turnAfterOneFrame = [&](float dt) {
        Player* human = SpawnHuman({0.f, 0.f});
        Frames(60);
        human->transform()->SetRotation(Quaternion::identity());  // heading +y
        Stick({1.f, 0.f});
        Frame(dt);
        float turned = 90.f - Heading(human);
        Engine::Reset();
        SetUp();
        return turned;
    };
    float shortFrame = turnAfterOneFrame(0.04f);
    float longFrame = turnAfterOneFrame(0.2f);
    EXPECT_GT(shortFrame, 5.f);
    EXPECT_NEAR(longFrame, shortFrame, 1e-3f);
}

TEST_F(MovementTest, LevelsSpeedUpBotsAndTheCameraSpeedsUpTheHuman) {
    gm->SetEnableLevelKill(true);
    Player* bot = SpawnAt({-30.f, 0.f}, false);
    Player* human = SpawnHuman({30.f, 0.f});
    ASSERT_TRUE(bot && human);
    // Kept away from home: a capture would zoom the camera back.
    bot->GetComponent<IA>()->SetEnabled(false);
    bot->GetComponent<IA>()->_pointToReach = {-90.f, 0.f, 0.f};
    auto speed = [](Player* p) { return p->GetComponent<Rigidbody2D>()->velocity.magnitude(); };
    Camera* cam = Camera::main();
    Tweens::Kill(TweenTarget(cam));
    cam->orthographicSize = gm->CameraMinSize;
    Frame();
    EXPECT_NEAR(speed(bot), gm->IASpeed, 1e-4f);
    EXPECT_NEAR(speed(human), gm->PlayerSpeed, 1e-4f);

    bot->AddXp(1900);  // level 20
    ASSERT_EQ(bot->Level, 20);
    cam->orthographicSize = gm->CameraMinSize * 1.5f;
    Frame();
    EXPECT_NEAR(speed(bot), gm->IASpeed + 4.f, 1e-4f);
    EXPECT_NEAR(speed(human), gm->PlayerSpeed * 1.5f, 1e-3f);
}

TEST_F(MovementTest, ClassicBoardHoldsTheParticipantOnItsRim) {
    Player* human = SpawnHuman({88.f, 0.f});
    ASSERT_NE(human, nullptr);
    Stick({1.f, 0.4f});
    Frames(240);
    float radius = Playground::Instance->Radius;
    Vector3 p = human->transform()->position();
    EXPECT_LE(p.magnitude(), radius + 1e-3f);
    EXPECT_NEAR(p.magnitude(), radius, 0.5f);
    float y = p.y;
    Frames(60);
    EXPECT_GT(human->transform()->position().y, y + 1.5f);  // it slides along the edge
}

TEST_F(MovementTest, MapsModeHasNoClamp) {
    gm->PlayInMap();  // no map selected: the round board stays, the clamp goes
    Frames(2);
    Player* human = Zones()->GetPlayerByID(1);
    ASSERT_NE(human, nullptr);
    for (int i = 0; i < 120 && !human->IsStarted(); ++i) Frame();
    human->transform()->SetPosition({96.f, 0.f, 0.f});
    Stick({1.f, 0.f});
    Frames(180);
    EXPECT_GT(human->transform()->position().magnitude(), Playground::Instance->Radius + 5.f);
}

// Three samplings outside the zone: the loop points every 0.04 s, the visible line every half
// unit, and the collider two line points behind it.
TEST_F(MovementTest, TrailColliderTrailsTwoPointsBehindTheLine) {
    Player* human = SpawnHuman({0.f, 0.f});
    ASSERT_NE(human, nullptr);
    LineRenderer* line = human->LineRenderer();
    EdgeCollider2D* edge = human->TrailCollider2D();
    ASSERT_TRUE(line && edge);
    bool sawThree = false, sawFour = false;
    for (int i = 0; i < 200 && line->positionCount() < 12; ++i) {
        Frame();
        int n = line->positionCount();
        if (n < 4) {
            EXPECT_EQ(edge->pointCount(), 0) << "line points " << n;
            sawThree |= n == 3;
        } else {
            EXPECT_EQ(edge->pointCount(), n - 2);
            EXPECT_TRUE(edge->gameObject()->activeSelf());
            sawFour |= n == 4;
        }
    }
    EXPECT_TRUE(sawThree);
    EXPECT_TRUE(sawFour);
    EXPECT_FALSE(human->InZone());
    // Loop points come every 0.04 s (2-3 frames), far denser than the half-unit stretches.
    EXPECT_GT(human->Points().size(), static_cast<size_t>(line->positionCount()));
    EXPECT_EQ(edge->gameObject()->layer, 0);
    EXPECT_EQ(edge->gameObject()->tag, "TrailCollider");
}

// The participant's own hit circle never reaches the part of its trail that can burn it, even
// at full speed in a straight line.
TEST_F(MovementTest, NoContactWithTheFreshEndOfTheOwnTrail) {
    gm->SetEnableSpeed(true);
    gm->SetSpeedValues();
    Player* human = SpawnHuman({0.f, 0.f});
    ASSERT_NE(human, nullptr);
    ASSERT_TRUE(GrowTrail(human, 40));
    EXPECT_FALSE(human->IsBurning());
    EXPECT_FALSE(human->IsDead());
}

TEST_F(MovementTest, FirstStretchStartsWhereTheLastFrameEnded) {
    Player* human = SpawnHuman({0.f, 0.f});
    ASSERT_NE(human, nullptr);
    Vector3 last;
    for (int i = 0; i < 200; ++i) {
        last = human->transform()->position();
        Frame();
        if (human->LineRenderer()->positionCount() > 0) break;
    }
    ASSERT_EQ(human->LineRenderer()->positionCount(), 2);
    Vector3 first = human->LineRenderer()->GetPosition(0);
    EXPECT_NEAR(first.x, last.x, 1e-4f);
    EXPECT_NEAR(first.y, last.y, 1e-4f);
    EXPECT_FLOAT_EQ(first.z, 0.5f);
}

// A participant who stays home keeps sampling the path for the new cutting rule; a long stay
// must not make that list grow without end.
TEST_F(MovementTest, CuttingPointsSampledAtHomeStayBounded) {
    gm->SetEnableNewCutAlgo(true);
    Player* p = SpawnHuman({0.f, 0.f});
    ASSERT_NE(p, nullptr);
    size_t most = 0;
    for (int i = 0; i < 60 * 40; ++i) {  // forty seconds, circling at home
        float a = 0.05f * static_cast<float>(i);
        p->transform()->SetPosition({1.5f * std::cos(a), 1.5f * std::sin(a), 0.f});
        Frame();
        most = std::max(most, p->CuttingPoints().size());
    }
    EXPECT_GT(most, Player::kCuttingPointsKeptAtHome);  // it did sample all along
    EXPECT_LT(most, 2 * Player::kCuttingPointsKeptAtHome);
}

// A speed variant switched on during a match reaches the participants already on the board.
TEST_F(MovementTest, ASpeedChangeReachesEveryoneOnTheBoard) {
    Player* bot = SpawnAt({-40.f, 0.f}, false);
    Player* human = SpawnHuman({40.f, 0.f});
    ASSERT_TRUE(bot && human);
    auto speed = [](Player* p) { return p->GetComponent<Rigidbody2D>()->velocity.magnitude(); };
    Frames(5);
    EXPECT_NEAR(speed(bot), 10.f, 1e-3f);
    EXPECT_NEAR(speed(human), 10.f, 1e-3f);
    gm->SetEnableSpeed(true);
    gm->SetSpeedValues();
    Frame();
    EXPECT_NEAR(speed(bot), 15.f, 1e-3f);
    EXPECT_NEAR(speed(human), 15.f, 1e-3f);
}
