#include <gtest/gtest.h>

#include "arena/Playground.h"
#include "core/FollowTarget.h"
#include "platform/render/Camera.h"
#include "screens/UIManager.h"
#include "tests/participants/ParticipantFixture.h"

// How a participant arrives on the board: bots set off at once; the human drops in from above
// his new zone, with the camera holding still while he falls, and only then sets off.
namespace {

using DropInAcceptance = ParticipantFixture;

FollowTarget* CameraFollow() {
    Camera* cam = Camera::main();
    return cam ? cam->gameObject()->GetComponent<FollowTarget>() : nullptr;
}

TEST_F(DropInAcceptance, BotsSetOffAtOnceTheHumanDropsInThenSetsOff) {
    UIManager::Instance->ShowGame();  // names show in a match only
    Player* bot = SpawnAt({-40.f, 0.f}, false);
    ASSERT_NE(bot, nullptr);
    EXPECT_TRUE(bot->IsStarted());

    Player* human = SpawnAt({30.f, 0.f}, true);
    ASSERT_NE(human, nullptr);
    ASSERT_NE(CameraFollow(), nullptr);
    EXPECT_EQ(CameraFollow()->Target(), human->transform()) << "the camera goes to him at once";
    EXPECT_FALSE(human->PlayerNameLabel()->activeSelf()) << "his name waits for the drop";
    ASSERT_TRUE(human->Skin);
    EXPECT_FALSE(human->Skin->activeSelf());
    const Vector2 spot = human->transform()->position().xy();

    Frames(31);  // half a second: the drop begins
    EXPECT_EQ(CameraFollow()->Target(), nullptr) << "the camera holds still while he falls";
    EXPECT_TRUE(human->PlayerNameLabel()->activeSelf());
    EXPECT_TRUE(human->Skin->activeSelf());
    EXPECT_LT(human->transform()->position().z, -10.f) << "he falls from above the board";
    EXPECT_FALSE(human->IsStarted());

    Frames(30);  // half a second into the fall and the bounce
    EXPECT_FALSE(human->IsStarted());
    EXPECT_EQ(human->transform()->position().xy(), spot) << "no step before the landing is over";

    Frames(6);  // 0.5 s + 0.55 s after his start
    EXPECT_TRUE(human->IsStarted());
    EXPECT_EQ(CameraFollow()->Target(), human->transform());
    EXPECT_TRUE(CameraFollow()->isActiveAndEnabled());
    EXPECT_NEAR(human->transform()->position().z, 0.f, 1e-4f);
    EXPECT_NEAR(human->transform()->localScale().x, 1.f, 1e-4f);
    Frames(90);
    const Vector2 now = human->transform()->position().xy();
    EXPECT_GT(Vector2::Distance(now, spot), 1.f) << "and off he goes";
    // The camera ends up centred on him, his name hovering over him.
    Vector3 seen = Camera::main()->WorldToViewportPoint(human->transform()->position());
    EXPECT_NEAR(seen.x, 0.5f, 0.1f);  // the smoothing trails him a little
    EXPECT_NEAR(seen.y, 0.5f, 0.05f);
    FollowTarget* label = human->PlayerNameLabel()->GetComponent<FollowTarget>();
    ASSERT_NE(label, nullptr);
    EXPECT_LT(Vector2::Distance(human->PlayerNameLabel()->transform()->position().xy(),
                                now + label->references.offset.xy()),
              1e-3f);
}

// The debug switches that hide things: the human's model stays hidden after his drop, and every
// name label is hidden every frame.
TEST_F(DropInAcceptance, HiddenModelAndHiddenNamesStayHidden) {
    gm->SetHidePlayer(true);
    gm->SetHidePseudos(true);
    UIManager::Instance->ShowGame();
    Player* bot = SpawnAt({-40.f, 0.f}, false);
    Player* human = SpawnHuman({30.f, 0.f});
    ASSERT_TRUE(bot && human && human->Skin);
    EXPECT_FALSE(human->Skin->activeSelf());
    Frames(5);
    EXPECT_FALSE(human->PlayerNameLabel()->activeSelf());
    EXPECT_FALSE(bot->PlayerNameLabel()->activeSelf());
}

}  // namespace

namespace {

// The starting disc counts from the start: the human's share is known while he drops in, within
// four frames of his zone's start, not only once he sets off.
TEST_F(DropInAcceptance, TheStartingShareIsKnownWhileTheHumanDropsIn) {
    Zone* z = PlaceZone({0.f, 0.f}, 1, true);
    int frames = 0;
    for (; frames < 10; ++frames) {
        Frame();
        Player* human = Zones()->GetPlayerByID(1);
        if (human && human->ZonePercent > 0.f) break;
    }
    EXPECT_LE(frames + 1, 4);
    Player* human = Zones()->GetPlayerByID(1);
    ASSERT_NE(human, nullptr);
    EXPECT_FALSE(human->IsStarted()) << "still dropping in";
    EXPECT_NEAR(human->ZonePercent, Playground::Instance->GetPercent(z->GetMeshArea()), 1e-5f);
    EXPECT_EQ(human->CurrentXP(), 0) << "the starting disc earns nothing";
}

}  // namespace

namespace {

// Cut down while still dropping in (a capture over his new zone, say) and revived: he lands, sets
// off and has the camera with him like any revived player.
TEST_F(DropInAcceptance, FallingDuringTheDropAndRevivedHeStillSetsOff) {
    UIManager::Instance->ShowGame();
    Player* human = SpawnAt({30.f, 0.f}, true);
    ASSERT_NE(human, nullptr);
    Frames(40);  // in the air
    ASSERT_FALSE(human->IsStarted());
    human->Die(true);
    Frames(70);
    ASSERT_TRUE(UIManager::Instance->RvPanelShown());
    GameManager::instance->ShowRewardedVideo();
    ASSERT_FALSE(human->IsDead());
    Frames(120);
    EXPECT_TRUE(human->IsStarted());
    const Vector2 at = human->transform()->position().xy();
    Frames(30);
    EXPECT_GT(Vector2::Distance(human->transform()->position().xy(), at), 2.f) << "he moves";
    EXPECT_EQ(CameraFollow()->Target(), human->transform());
}

}  // namespace
