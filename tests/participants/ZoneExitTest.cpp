#include "arena/Playground.h"
#include "core/MatchEvent.h"
#include "core/MatchEvents.h"
#include "platform/render/ParticleSystem.h"
#include "progression/AchievementManager.h"
#include "screens/UIManager.h"
#include "tests/participants/ParticipantFixture.h"

using ZoneExitTest = ParticipantFixture;

TEST_F(ZoneExitTest, LeavingAndComingBackAtOnceHandsOverTheExitPointAlone) {
    Player* human = SpawnHuman({0.f, 0.f});
    human->SetEnabled(false);  // no containment test: the test moves him in and out
    size_t handed = 99;
    auto watch = MatchEvents::Subscribe<MatchEvent::Capture>([&](const MatchEvent::Capture& e) {
        if (e.who == human) handed = e.who->Points().size();
    });
    human->OnZoneExit();
    human->OnZoneExit();  // repeated: no effect
    human->OnZoneEnter();
    EXPECT_EQ(handed, 1u);
    EXPECT_TRUE(human->Drawing);
    EXPECT_TRUE(human->Points().empty());
    EXPECT_TRUE(human->InZone());
    EXPECT_EQ(human->PlayerZone()->GetExitPosition(), Vector2::zero());
}

TEST_F(ZoneExitTest, RivalZonesAreListedOnceInTheOrderFirstEntered) {
    Player* human = SpawnHuman({0.f, 0.f});
    Player* a = SpawnAt({30.f, 0.f}, false);
    Player* b = SpawnAt({-30.f, 0.f}, false);
    human->SetEnabled(false);
    human->OnZoneExit();
    human->OnZoneEnter(a->PlayerZone());
    human->OnZoneEnter(b->PlayerZone());
    human->OnZoneExit(b->PlayerZone());
    human->OnZoneEnter(a->PlayerZone());
    ASSERT_EQ(human->zoneList.size(), 2u);
    EXPECT_EQ(human->zoneList[0].get(), a->PlayerZone());
    EXPECT_EQ(human->zoneList[1].get(), b->PlayerZone());
    EXPECT_TRUE(human->InOtherZone());
    human->OnZoneEnter();
    EXPECT_TRUE(human->zoneList.empty());
}

TEST_F(ZoneExitTest, SecondsOutsideOnlyRises) {
    gm->SetEnableAchievements(true);
    Player* human = SpawnHuman({0.f, 0.f});
    human->SetEnabled(false);
    auto excursion = [&](int frames) {
        human->OnZoneExit();
        Frames(frames);
        human->OnZoneEnter();
    };
    excursion(180);
    EXPECT_EQ(AchievementManager::instance->GetData(AchievementKeys::SecondsOutsideZone), 3);
    excursion(60);
    EXPECT_EQ(AchievementManager::instance->GetData(AchievementKeys::SecondsOutsideZone), 3);
}

TEST_F(ZoneExitTest, CoveringTheBoardWinsAndEndsTheMatchTwoSecondsLater) {
    Player* human = SpawnHuman({0.f, 0.f});
    gm->SetEnableCoins(true);
    int coins = gm->Coins();
    human->PlayerZone()->GenerateZoneMesh(Playground::Instance->zonePoints);
    for (int i = 0; i < 5 && !human->Victory(); ++i) Frame();
    ASSERT_TRUE(human->Victory());
    EXPECT_FLOAT_EQ(human->ZonePercent, 100.f);
    EXPECT_EQ(gm->Coins(), coins + 1000);  // the coins are paid at once, and once
    EXPECT_NE(UIManager::Instance->CurrentScreen(), UIManager::Screen::GameOver);
    human->PlayerZone()->GenerateZoneMesh(Playground::Instance->zonePoints);
    Frames(130);
    EXPECT_EQ(gm->Coins(), coins + 1000);
    EXPECT_EQ(UIManager::Instance->CurrentScreen(), UIManager::Screen::GameOver);
    EXPECT_EQ(UIManager::Instance->VictoryPlayer(), human);
    EXPECT_FALSE(human->IsStarted());  // the winner stops
}

// Crossing a rival's zone (new cutting rule, where zones have colliders): the rival's colour
// sparkles around the participant and the trail is masked over the rival's land; both stop when
// he is out again, and the masks go back to their pool with the trail.
TEST_F(ZoneExitTest, CrossingARivalsZoneSparklesInItsColourAndMasksTheTrail) {
    gm->SetEnableNewCutAlgo(true);
    Player* bot = SpawnAt({10.f, 0.f}, false);
    ASSERT_NE(bot, nullptr);
    bot->GetComponent<IA>()->SetEnabled(false);
    bot->GetComponent<IA>()->_pointToReach = {10.f, -90.f, 0.f};  // away, leaving its land behind
    Player* human = SpawnHuman({0.f, 0.f});                       // heads along +x, through it
    ASSERT_TRUE(human && human->ZoneParticles);
    Zone* rival = bot->PlayerZone();

    for (int i = 0; i < 120 && !human->InOtherZone(); ++i) Frame();
    ASSERT_TRUE(human->InOtherZone());
    Frames(12);
    EXPECT_TRUE(human->ZoneParticles->isPlaying());
    MaterialPropertyBlock block;
    human->ZoneParticles->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor("_Color"), rival->ShadowColor);
    EXPECT_GT(human->TrailMasks().size(), 0u);
    for (const auto& m : human->TrailMasks()) EXPECT_TRUE(m && m->activeSelf());

    for (int i = 0; i < 120 && human->InOtherZone(); ++i) Frame();
    ASSERT_FALSE(human->InOtherZone());
    const size_t masks = human->TrailMasks().size();
    Frames(12);
    EXPECT_FALSE(human->ZoneParticles->isPlaying());
    EXPECT_LE(human->TrailMasks().size(), masks + 1) << "no masks over open ground";

    std::vector<Ref<SceneObject>> laid = human->TrailMasks();
    human->Die(true);
    EXPECT_TRUE(human->TrailMasks().empty());
    for (const auto& m : laid) EXPECT_FALSE(m && m->activeSelf()) << "free again in the pool";
}

// A winner who falls in the two seconds before his game-over screen still gets it, as the
// winner, and no revive offer comes in its place.
TEST_F(ZoneExitTest, AWinnerFallingBeforeHisScreenStillEndsAsTheWinner) {
    Player* human = SpawnHuman({0.f, 0.f});
    human->PlayerZone()->GenerateZoneMesh(Playground::Instance->zonePoints);
    for (int i = 0; i < 5 && !human->Victory(); ++i) Frame();
    ASSERT_TRUE(human->Victory());
    Frames(30);
    human->Die(true);
    Frames(130);
    EXPECT_FALSE(UIManager::Instance->RvPanelShown());
    EXPECT_EQ(UIManager::Instance->CurrentScreen(), UIManager::Screen::GameOver);
    EXPECT_EQ(UIManager::Instance->VictoryPlayer(), human);
}
