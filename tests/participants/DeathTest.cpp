#include "arena/Playground.h"
#include "core/MatchEvent.h"
#include "core/MatchEvents.h"
#include "core/ObjectPool.h"
#include "core/PoolManager.h"
#include "core/StoredData.h"
#include "geometry/MeshUtils.h"
#include "participants/ProgressCanvas.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/storage/Settings.h"
#include "progression/AchievementManager.h"
#include "screens/UIManager.h"
#include "tests/participants/ParticipantFixture.h"

class DeathTest : public ParticipantFixture {
protected:
    // A bot far out on a straight trail of at least `points` line points, and a rival standing at
    // the middle of that trail.
    void BotOnLongTrail(int points) {
        bot = SpawnAt({-40.f, 0.f}, false);
        rival = SpawnAt({40.f, 40.f}, false);
        ASSERT_TRUE(bot && rival);
        // Steer it straight out of its zone.
        bot->GetComponent<IA>()->SetEnabled(false);
        bot->GetComponent<IA>()->_pointToReach = {60.f, 0.f, 0.f};
        ASSERT_TRUE(GrowTrail(bot, points));
        rival->GetComponent<IA>()->SetEnabled(false);
        const auto& pts = bot->LineRenderer()->GetPositions();
        Vector3 mid = pts[pts.size() / 2];
        rival->transform()->SetPosition({mid.x, mid.y, 0.f});
    }
    Player* bot = nullptr;
    Player* rival = nullptr;
};

// k points per sixtieth of a second on each side of the cut.
TEST_F(DeathTest, BurnEatsFourPointsPerFramePerSideOrTwoWhenSlow) {
    for (bool slow : {false, true}) {
        gm->SetEnableSlowTailBurn(slow);
        BotOnLongTrail(50);
        LineRenderer* line = bot->LineRenderer();
        LineRenderer* burning = bot->LineRendererForBurning.get();
        std::vector<Vector3> before = line->GetPositions();
        auto* trail = bot->TrailCollider2D()->gameObject()->GetComponent<TrailCollider>();
        bot->Hit(trail, rival);
        ASSERT_TRUE(bot->IsBurning());
        int cut = burning->positionCount() - 1;
        ASSERT_GT(cut, 10);
        EXPECT_EQ(line->GetPosition(0), before[static_cast<size_t>(cut)]);  // the cut point is on both
        int k = slow ? 2 : 4;
        for (int f = 1; f <= 3; ++f) {
            Frame();
            EXPECT_EQ(burning->positionCount(), cut + 1 - k * f);
            EXPECT_EQ(line->GetPosition(0), before[static_cast<size_t>(cut + k * f)]);
        }
        Engine::Reset();
        SetUp();
    }
}

TEST_F(DeathTest, FireThatReachesTheHeadKillsAndCreditsTheToucherAtDeath) {
    BotOnLongTrail(30);
    auto* trail = bot->TrailCollider2D()->gameObject()->GetComponent<TrailCollider>();
    Ref<Player> victim(bot);
    bot->Hit(trail, rival);
    EXPECT_EQ(rival->KillCount(), 0);  // not at the cut
    for (int i = 0; i < 120 && victim && !victim->IsDead(); ++i) Frame();
    ASSERT_FALSE(victim && !victim->IsDead());
    EXPECT_EQ(rival->KillCount(), 1);
    Frame();
    EXPECT_FALSE(victim);  // a dead bot is gone, and so is its zone from the registry
    EXPECT_EQ(Zones()->GetPlayerByID(2), nullptr);
}

TEST_F(DeathTest, ABotDiesOnceEvenWhenTwoCausesMeet) {
    BotOnLongTrail(20);
    auto* trail = bot->TrailCollider2D()->gameObject()->GetComponent<TrailCollider>();
    bot->Hit(trail, rival);
    bot->Die(true);
    bot->Die(true);
    EXPECT_EQ(rival->KillCount(), 1);
}

TEST_F(DeathTest, SecondHitOnABurningTrailIsIgnored) {
    BotOnLongTrail(30);
    auto* trail = bot->TrailCollider2D()->gameObject()->GetComponent<TrailCollider>();
    bot->Hit(trail, rival);
    int burning = bot->LineRendererForBurning->positionCount();
    bot->Hit(trail, bot);
    EXPECT_EQ(bot->Killer(), rival);
    EXPECT_EQ(bot->LineRendererForBurning->positionCount(), burning);
}

TEST_F(DeathTest, HomeBeforeTheFireCapturesNothing) {
    Player* human = SpawnHuman({0.f, 0.f});
    ASSERT_TRUE(GrowTrail(human, 8));
    auto* trail = human->TrailCollider2D()->gameObject()->GetComponent<TrailCollider>();
    human->Hit(trail, human);
    ASSERT_TRUE(human->IsBurning());
    human->OnZoneEnter();
    EXPECT_FALSE(human->IsBurning());
    EXPECT_FALSE(human->Drawing);
    EXPECT_TRUE(human->Points().empty());
    EXPECT_EQ(human->LineRenderer()->positionCount(), 0);
    Frames(10);
    EXPECT_FALSE(human->IsDead());
}

// Touching the own trail: the contact handler with the participant's own trail collider.
TEST_F(DeathTest, OwnTrailBurnsWithoutAntiSuicideAndIsHarmlessWithIt) {
    for (bool anti : {false, true}) {
        gm->SetEnableAntiSuicide(anti);
        Player* human = SpawnHuman({0.f, 0.f});
        ASSERT_TRUE(GrowTrail(human, 30));
        Ref<Player> ref(human);
        human->OnTriggerEnter2D(human->TrailCollider2D());
        EXPECT_EQ(human->IsBurning(), !anti);
        for (int i = 0; i < 60 && ref && !ref->IsDead(); ++i) Frame();
        ASSERT_TRUE(ref);
        EXPECT_EQ(ref->IsDead(), !anti);
        EXPECT_EQ(ref->KillCount(), 0);  // nobody is credited with a suicide
        Engine::Reset();
        SetUp();
    }
}

// Coming home near where it left, the head brushes the first points of its trail, which lie on
// its own land's edge: that is re-entering. Touching the trail out on the board still burns it.
TEST_F(DeathTest, ComingHomeOverTheTrailsStartIsNoCut) {
    struct Case {
        const char* what;
        bool nearStart;  // the head by the trail's first point, or by a point far out
        bool burns;
    } cases[] = {{"home over the start", true, false}, {"across the trail out there", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player* human = SpawnHuman({0.f, 0.f});
        Stick({1.f, 0.f});
        ASSERT_TRUE(GrowTrail(human, 24));
        Stick({0.f, 0.f});
        const auto& line = human->LineRenderer()->GetPositions();
        ASSERT_GE(line.size(), 20u);
        // Just beside the chosen trail point, as a head crossing it would be.
        Vector2 at = c.nearStart ? line.front().xy() : line[14].xy();
        human->transform()->SetPosition(Vector3(at + Vector2{0.f, 0.4f}));
        human->OnTriggerEnter2D(human->TrailCollider2D());
        EXPECT_EQ(human->IsBurning(), c.burns);
        Engine::Reset();
        SetUp();
    }
}

TEST_F(DeathTest, KingslayerOnlyWhenTheHumanFellsTheCrownedBot) {
    gm->SetEnableAchievements(true);
    for (bool humanKills : {true, false}) {
        Player* human = SpawnHuman({30.f, 30.f});
        BotOnLongTrail(20);
        bot->SetIsKing(true);
        auto* trail = bot->TrailCollider2D()->gameObject()->GetComponent<TrailCollider>();
        bot->Hit(trail, humanKills ? human : rival);
        Frames(60);
        const auto& store = AchievementManager::instance->TemporaryDataStore();
        EXPECT_EQ(store.count("Kingslayer"), humanKills ? 1u : 0u);
        Engine::Reset();
        SetUp();
        gm->SetEnableAchievements(true);
    }
}

TEST_F(DeathTest, FirstDeathOffersAReviveSecondIsFinal) {
    Player* human = SpawnHuman({0.f, 0.f});
    Ref<Player> ref(human);
    human->Die(true);
    EXPECT_TRUE(human->IsDead());
    EXPECT_TRUE(human->ExtralifeUsed);
    EXPECT_NE(human->PlayerZone(), nullptr);  // the zone keeps his place
    Frames(70);
    EXPECT_TRUE(UIManager::Instance->RvPanelShown());
    UIManager::Instance->HideRvPanel();

    human->Respawn();
    ASSERT_TRUE(ref);
    EXPECT_FALSE(human->IsDead());
    EXPECT_TRUE(human->gameObject()->activeSelf());
    EXPECT_TRUE(human->PlayerZone()->IsPointInside(human->transform()->position()));

    human->Die(true);
    EXPECT_TRUE(human->IsKilled());
    // The game-over screen gets the copy of his territory.
    ASSERT_TRUE(UIManager::Instance->references.EndZone);
    EXPECT_NE(UIManager::Instance->references.EndZone->GetComponent<MeshFilter>()->sharedMesh(), nullptr);
    Frames(70);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(UIManager::Instance->RvPanelShown());
    EXPECT_EQ(UIManager::Instance->CurrentScreen(), UIManager::Screen::GameOver);
}

TEST_F(DeathTest, ReviveWithoutOutlineSpawnsAFreshHuman) {
    Player* human = SpawnHuman({0.f, 0.f});
    Ref<Player> old(human);
    human->Die(true);
    human->PlayerZone()->zonePoints.clear();
    human->Respawn();
    Frames(3);
    EXPECT_FALSE(old);
    Player* fresh = Zones()->GetPlayerByID(1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsDead());
    EXPECT_FALSE(fresh->ExtralifeUsed);
}

// Dead is dead: once the human has fallen and waits for the revive offer, ground captured over
// the place where he fell (new cutting rule) neither kills him a second time, which would end the
// match under the offer, nor pays his killer twice.
TEST_F(DeathTest, ACaptureOverTheFallenHumanNeitherEndsHisMatchNorPaysTwice) {
    gm->SetEnableNewCutAlgo(true);
    Player* human = SpawnHuman({0.f, 0.f});
    Player* killer = SpawnAt({30.f, 0.f}, false);
    ASSERT_TRUE(human && killer);
    human->Hit(nullptr, killer);  // a bare trail: the fire reaches him at once
    Frames(3);
    ASSERT_TRUE(human->IsDead());
    ASSERT_EQ(killer->KillCount(), 1);

    const std::vector<Vector2> swallowed{{-10.f, -10.f}, {10.f, -10.f}, {10.f, 10.f}, {-10.f, 10.f}};
    MatchEvents::Raise(MatchEvent::ZoneCaptured{killer->PlayerZone(), swallowed});
    EXPECT_FALSE(human->IsKilled()) << "the revive offer is still his";
    EXPECT_EQ(killer->KillCount(), 1) << "one death, one kill";
    Frames(70);
    EXPECT_TRUE(UIManager::Instance->RvPanelShown());
    EXPECT_NE(UIManager::Instance->CurrentScreen(), UIManager::Screen::GameOver);
}

// A revived human stands inside his zone: the place where his fatal trail left it is forgotten,
// so ground captured there later (new cutting rule) does not kill him where he stands.
TEST_F(DeathTest, ARevivedHumanIsHomeAndHisOldWayOutIsForgotten) {
    gm->SetEnableNewCutAlgo(true);
    Player* human = SpawnHuman({0.f, 0.f});
    Player* bot = SpawnAt({40.f, 40.f}, false);
    ASSERT_TRUE(human && bot);
    ASSERT_TRUE(GrowTrail(human, 6)) << "out on a trail";
    Vector2 wayOut = human->PlayerZone()->GetExitPosition();
    ASSERT_NE(wayOut, Vector2::zero());
    human->Die(true);
    human->Respawn();
    ASSERT_FALSE(human->IsDead());
    EXPECT_EQ(human->PlayerZone()->GetExitPosition(), Vector2::zero()) << "back inside his zone";

    const std::vector<Vector2> aroundWayOut{{wayOut.x - 0.4f, wayOut.y - 0.4f},
                                            {wayOut.x + 0.4f, wayOut.y - 0.4f},
                                            {wayOut.x + 0.4f, wayOut.y + 0.4f},
                                            {wayOut.x - 0.4f, wayOut.y + 0.4f}};
    ASSERT_FALSE(MeshUtils::IsPointInside(human->transform()->position(), aroundWayOut));
    MatchEvents::Raise(MatchEvent::ZoneCaptured{bot->PlayerZone(), aroundWayOut});
    EXPECT_FALSE(human->IsDead());
}

// The crown is worn by someone on the board: a leader who has fallen and waits for his revive
// offer shows no crown floating over the place where he fell, and wears it again once revived.
TEST_F(DeathTest, AFallenLeaderShowsNoCrownUntilRevived) {
    Player* human = SpawnHuman({0.f, 0.f});
    Player* bot = SpawnAt({40.f, 40.f}, false);
    ASSERT_TRUE(human && bot && human->Crown);
    human->PlayerZone()->GenerateZoneMesh(
        std::vector<Vector2>{{-10.f, -10.f}, {10.f, -10.f}, {10.f, 10.f}, {-10.f, 10.f}});
    Frames(5);
    ASSERT_TRUE(human->Crown->activeSelf()) << "the leader wears it";
    human->Die(true);
    Zones()->GetSortedPlayerList();  // the ranking runs again at every change of share
    EXPECT_FALSE(human->Crown->activeSelf());
    EXPECT_FALSE(bot->Crown && bot->Crown->activeSelf());
    human->Respawn();
    Zones()->GetSortedPlayerList();
    EXPECT_TRUE(human->Crown->activeSelf());
}

// Nothing of a fallen human hangs over the place where he fell while his revive offer shows:
// his name and his level bar go with him and come back with his revival.
TEST_F(DeathTest, AFallenHumansNameAndLevelBarGoWithHim) {
    gm->SetEnableLevelZone(true);
    UIManager::Instance->ShowGame();  // off a match the menus hide every name and bar anyway
    Player* human = SpawnHuman({0.f, 0.f});
    ASSERT_TRUE(human && human->LevelBar() && human->PlayerNameLabel());
    ASSERT_TRUE(human->LevelBar()->gameObject()->activeInHierarchy());
    human->Die(true);
    Frames(2);
    EXPECT_FALSE(human->PlayerNameLabel()->activeInHierarchy());
    EXPECT_FALSE(human->LevelBar()->gameObject()->activeInHierarchy());
    human->Respawn();
    Frames(2);
    EXPECT_TRUE(human->PlayerNameLabel()->activeInHierarchy());
    EXPECT_TRUE(human->LevelBar()->gameObject()->activeInHierarchy());
}

// Land a fallen human loses while he waits for his offer (rivals cut it) is not counted for him
// after his revival: his share is his zone's as it stands when he is back.
TEST_F(DeathTest, ARevivedHumansShareIsHisZoneAsItStands) {
    Player* human = SpawnHuman({0.f, 0.f});
    ASSERT_NE(human, nullptr);
    human->PlayerZone()->GenerateZoneMesh(
        std::vector<Vector2>{{-10.f, -10.f}, {10.f, -10.f}, {10.f, 10.f}, {-10.f, 10.f}});
    Frames(5);
    const float before = human->ZonePercent;
    human->Die(true);
    human->PlayerZone()->GenerateZoneMesh(
        std::vector<Vector2>{{-5.f, -5.f}, {5.f, -5.f}, {5.f, 5.f}, {-5.f, 5.f}});
    Frames(5);
    EXPECT_EQ(human->ZonePercent, before) << "the share he fell with is his game-over score";
    human->Respawn();
    ASSERT_FALSE(human->IsDead());
    Frames(2);
    EXPECT_LT(human->ZonePercent, before);
    EXPECT_NEAR(human->ZonePercent, Playground::Instance->GetPercent(human->PlayerZone()->GetMeshArea()),
                1e-4f);
}

// A death bursts in the fallen participant's colour where he fell, at his size, fading out at the
// end, and the burst frees itself for the next death.
TEST_F(DeathTest, ADeathBurstsInTheFallensColourWhereHeFellAndFreesItself) {
    UIManager::Instance->ShowGame();
    Player* bot = SpawnAt({20.f, -10.f}, false);
    ASSERT_NE(bot, nullptr);
    bot->AddXp(300);  // level 4: a bigger body, a bigger burst
    Frames(30);
    const Vector3 at = bot->transform()->position();
    const float size = bot->transform()->localScale().x;
    const Color colour = bot->ExplosionColor();
    ObjectPool* pool = PoolManager::instance ? PoolManager::instance->DestroyFXPool.get() : nullptr;
    ASSERT_NE(pool, nullptr);
    auto active = [pool] {
        std::vector<SceneObject*> out;
        for (const auto& o : pool->m_pool)
            if (o && o->activeSelf()) out.push_back(o.get());
        return out;
    };
    ASSERT_TRUE(active().empty());
    bot->Die(true);
    std::vector<SceneObject*> bursts = active();
    ASSERT_EQ(bursts.size(), 1u);
    ParticleSystem* fx = bursts[0]->GetComponent<ParticleSystem>();
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_NEAR(fx->transform()->position().x, at.x, 1e-4f);
    EXPECT_NEAR(fx->transform()->position().y, at.y, 1e-4f);
    EXPECT_NEAR(fx->transform()->localScale().x, size, 1e-4f);
    EXPECT_GT(size, 1.2f);
    ASSERT_TRUE(fx->colorOverLifetime.enabled);
    EXPECT_EQ(fx->colorOverLifetime.color.Evaluate(0.f), colour);
    EXPECT_EQ(fx->colorOverLifetime.color.Evaluate(0.5f), colour);
    EXPECT_NEAR(fx->colorOverLifetime.color.Evaluate(1.f).a, 0.f, 1e-4f);
    Frames(3 * 60);
    EXPECT_TRUE(active().empty()) << "the burst is free again";
}

// Cut at the very start of the trail: nothing lies between the cut and the zone, so the whole
// trail stays drawn and the fire only runs towards the head.
TEST_F(DeathTest, ACutAtTheTrailsStartBurnsTowardsTheHeadOnly) {
    BotOnLongTrail(30);
    const std::vector<Vector3> before = bot->LineRenderer()->GetPositions();
    rival->transform()->SetPosition({before.front().x, before.front().y, 0.f});
    bot->Hit(nullptr, rival);
    ASSERT_TRUE(bot->IsBurning());
    LineRenderer* burning = bot->LineRendererForBurning.get();
    EXPECT_EQ(burning->positionCount(), 1);
    EXPECT_EQ(bot->LineRenderer()->GetPositions(), before);
    Frame();
    EXPECT_EQ(burning->positionCount(), 0);
    EXPECT_EQ(bot->LineRenderer()->GetPosition(0), before[4]);
}

// The end of a match: a refused or expired offer brings the game-over screen half a second
// later; a death after a revival brings it a whole second later.
TEST_F(DeathTest, TheGameOverScreenFollowsAnEndedOfferSoonerThanALastDeath) {
    struct Case {
        const char* what;
        bool revived;
        int notYet, shown;  // frames after the final moment
    } cases[] = {{"offer refused", false, 27, 33}, {"second death", true, 57, 63}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIManager::Instance->ShowGame();
        Player* human = SpawnHuman({0.f, 0.f});
        ASSERT_NE(human, nullptr);
        human->Die(true);
        Frames(70);
        ASSERT_TRUE(UIManager::Instance->RvPanelShown());
        if (c.revived) {
            gm->ShowRewardedVideo();
            ASSERT_FALSE(human->IsDead());
            Frames(10);
            human->Die(true);
        } else {
            gm->DismissRewardedVideo();
        }
        EXPECT_TRUE(human->IsKilled());
        Frames(c.notYet);
        EXPECT_NE(UIManager::Instance->CurrentScreen(), UIManager::Screen::GameOver);
        Frames(c.shown - c.notYet);
        EXPECT_EQ(UIManager::Instance->CurrentScreen(), UIManager::Screen::GameOver);
        Engine::Reset();
        SetUp();
    }
}

// The match's coins are paid when the fallen human leaves the board for good: ten a percent of the
// board (rounded half to even) and ten a kill; with coins switched off nothing is paid or stored.
TEST_F(DeathTest, TheFinalDeathPaysCoinsForLandAndKillsOnlyWithCoinsOn) {
    for (bool coinsOn : {true, false}) {
        SCOPED_TRACE(coinsOn ? "coins on" : "coins off");
        gm->SetEnableCoins(coinsOn);
        Player* human = SpawnHuman({0.f, 0.f});
        ASSERT_NE(human, nullptr);
        human->SetKillCount(3);
        const int before = gm->Coins();
        const float share = human->ZonePercent;
        human->Die(true);
        gm->DismissRewardedVideo();
        Frames(2);
        ASSERT_EQ(Zones()->GetPlayerByID(1), nullptr);
        if (coinsOn) {
            EXPECT_EQ(gm->Coins(), before + GameManager::GetCoinsRewardFromScore(share) + 30);
            EXPECT_EQ(Settings::GetInt(StoredData::COINS, -1), gm->Coins());
        } else {
            EXPECT_EQ(gm->Coins(), before);
            EXPECT_FALSE(Settings::HasKey(StoredData::COINS));
        }
        Engine::Reset();
        SetUp();
    }
}

// A loser's best is recorded when he falls, and only when he beat it.
TEST_F(DeathTest, AFallBeatingTheBestRecordsItAndOtherwiseLeavesIt) {
    for (float earlier : {0.1f, 50.f}) {
        SCOPED_TRACE(earlier);
        gm->SetBestScore(earlier);  // a best from an earlier match
        Player* human = SpawnHuman({0.f, 0.f});
        ASSERT_NE(human, nullptr);
        Frames(5);
        const float share = human->ZonePercent;
        ASSERT_GT(share, 0.1f);
        ASSERT_LT(share, 50.f);
        human->Die(true);
        const float best = std::max(earlier, share);
        EXPECT_EQ(gm->BestScore(), best);
        EXPECT_EQ(Settings::GetFloat(StoredData::PLAYER_PREFS_BEST_SCORE), best);
        EXPECT_EQ(UIManager::Instance->ShownBestScore(), best);
        Engine::Reset();
        SetUp();
    }
}

// A bot removed on the very frame it arrived (a new map, the human's new colour, a capture under
// the new rule) takes its zone along: no ownerless land is left on the board.
TEST_F(DeathTest, ABotRemovedBeforeItsStartTakesItsZoneAlong) {
    Zone* zone = PlaceZone({30.f, 30.f}, 9, false);
    Frame();  // the zone starts and brings its participant, who starts on the next frame
    Player* bot = Zones()->GetPlayerByID(9);
    ASSERT_NE(bot, nullptr);
    ASSERT_EQ(bot->PlayerZone(), nullptr) << "not started yet";
    Ref<Zone> land(zone);
    bot->Die(true);
    EXPECT_TRUE(zone->IsDestroyed);
    Frames(30);
    EXPECT_FALSE(land) << "the land went with its owner";
    for (Zone* z : Zones()->GetZones()) EXPECT_NE(z->OwnerID, 9);
}
