#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "arena/MapsManager.h"
#include "arena/Playground.h"
#include "core/MatchEvent.h"
#include "core/MatchEvents.h"
#include "geometry/MathUtils.h"
#include "participants/ColorManager.h"
#include "platform/physics2d/EdgeCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "screens/UIManager.h"
#include "tests/participants/MatchFixture.h"
#include "tests/participants/ParticipantFixture.h"

// What a player sees of the match lifecycle from outside: the camera widening with the land won
// (and with the level when levels are on), and how many rivals share the board.

namespace {

using CameraAcceptance = ParticipantFixture;

// A square of land centred on `at` covering `share` of the board's area.
std::vector<Vector2> SquareCovering(Vector2 at, float share) {
    float boardArea = MathUtils::GetPolygonSurface(Playground::Instance->zonePoints);
    float half = 0.5f * std::sqrt(share * boardArea);
    return {{at.x - half, at.y - half},
            {at.x + half, at.y - half},
            {at.x + half, at.y + half},
            {at.x - half, at.y + half}};
}

TEST_F(CameraAcceptance, CameraSizeFollowsTheLandAndTheLevel) {
    struct Case {
        const char* what;
        float share;  // of the board, before the score's own rounding
        bool newZoom, levelKill;
        int xp;  // given at once from level 1
        float size;
    } cases[] = {
        {"a tenth of the board widens the view", 0.11f, false, false, 0, 23.01f},
        {"from a third on the view stops at its widest", 0.5f, false, false, 0, 30.01f},
        {"the close camera widens less", 0.11f, true, false, 0, 17.01f},
        {"with levels the land has no upper bound", 0.5f, false, true, 0, 35.01f},
        {"with levels a high level widens past the land", 0.f, false, true, 2400, 38.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        SetUp();
        gm->SetEnableNewZoom(c.newZoom);
        gm->SetEnableLevelKill(c.levelKill);
        gm->SetZoomValues();
        Player* human = SpawnHuman({0.f, 0.f});
        ASSERT_NE(human, nullptr);
        if (c.share > 0.f) {
            human->PlayerZone()->GenerateZoneMesh(
                SquareCovering(human->transform()->position().xy(), c.share));
            Frames(5);  // the mesh, and with it the score, follows the outline
            ASSERT_GT(human->ZonePercent, c.share * 100.f);
        }
        if (c.xp) human->AddXp(c.xp);
        gm->AdaptCamera();
        Frames(40);  // the half-second zoom
        Camera* cam = gm->GameCamera();
        ASSERT_NE(cam, nullptr);
        EXPECT_NEAR(cam->orthographicSize, c.size, 1e-3f) << "at " << human->ZonePercent << " %";
        ASSERT_TRUE(gm->Background);
        EXPECT_NEAR(gm->Background->localScale().x, c.size * 4.5f / 20.f, 1e-3f);
    }
}

using PopulationAcceptance = MatchFixture;

// Fourteen on the classic board: thirteen bots wait behind the home screen, the human makes
// fourteen, and once anyone has gone the bots only make up thirteen in all.
TEST_F(PopulationAcceptance, ClassicBoardHoldsThirteenBotsThenFourteenThenThirteen) {
    StartMatch(31, false, 0);
    for (int f = 0, was = 0; f < 60; ++f) {
        Frame();
        ASSERT_LE(Zones()->GetNbPlayers(), was + 1) << "at most one bot more per frame";
        was = Zones()->GetNbPlayers();
    }
    EXPECT_EQ(Zones()->GetNbPlayers(), 13) << "bots behind the home screen";
    int most = 0;
    for (int f = 0; f < 120; ++f) {
        Frame();
        most = std::max(most, Zones()->GetNbPlayers());
    }
    EXPECT_EQ(most, 13) << "the bots never take the human's place";

    int deaths = 0;
    auto counted = MatchEvents::Subscribe<MatchEvent::Death>([&](const MatchEvent::Death&) { ++deaths; });
    GameManager::instance->Play(false);
    for (int f = 0; f < 10 && !Human(); ++f) Frame();
    ASSERT_NE(Human(), nullptr);
    // Fourteen, unless a bot happened to die while he was arriving.
    EXPECT_EQ(Zones()->GetNbPlayers(), deaths == 0 ? 14 : 13) << "the human joins the full board";

    Player* bot = nullptr;
    for (Player* p : Zones()->GetPlayers())
        if (p && p->IsIA && !p->IsDead()) bot = p;
    ASSERT_NE(bot, nullptr);
    bot->Die(true);
    Frames(2);
    most = 0;
    for (int f = 0; f < 600; ++f) {
        Frame();
        most = std::max(most, Zones()->GetNbPlayers());
    }
    EXPECT_EQ(most, 13) << "after a death the board is topped up to thirteen in all";
}

TEST_F(PopulationAcceptance, AMapForOneHoldsNoBot) {
    StartMatch(32, false, 30, [](GameManager* gm) { gm->SetEnableMaps(true); });
    ASSERT_TRUE(MapsManager::Instance);
    ASSERT_FALSE(MapsManager::Instance->GetLevelList().empty());
    MapsManager::Instance->GetLevelList().front()->m_PlayerCount = 1;
    MapsManager::Instance->SetCurrentLevel(0);
    GameManager::instance->PlayInMap();
    Frames(10);  // the bots of the classic board are gone
    for (int f = 0; f < 300; ++f) {
        Frame();
        for (Player* p : Zones()->GetPlayers())
            ASSERT_FALSE(p && p->IsIA) << "a bot on a map for one, frame " << f;
    }
    EXPECT_NE(Human(), nullptr);
}

}  // namespace

namespace {

// Through a busy match (deaths, replacements, revivals, the new cutting rule) no two participants
// on the board wear one colour, ids are never handed out twice and the human is always 1.
TEST_F(PopulationAcceptance, ColoursStayDistinctAndIdsUniqueThroughAMatch) {
    StartMatch(11, true, 30, [](GameManager* gm) { gm->SetEnableNewCutAlgo(true); });
    std::set<int> seenBots;
    int lastBot = 1;
    for (int f = 0; f < 90 * 60; ++f) {
        Frame();
        if (f % 60 == 0) KeepHumanPlaying();
        if (f % 15 != 0) continue;
        std::map<int, int> wearer;
        for (Player* p : Zones()->GetPlayers()) {
            if (!p || p->IsDead() || !p->PlayerZone() || p->PlayerZone()->IsDestroyed) continue;
            auto [it, fresh] = wearer.emplace(p->PlayerZone()->IndexColor, p->OwnerID);
            ASSERT_TRUE(fresh) << "participants " << it->second << " and " << p->OwnerID << " share colour "
                               << it->first << " at frame " << f;
            if (!p->IsIA) {
                ASSERT_EQ(p->OwnerID, 1);
            } else if (seenBots.insert(p->OwnerID).second) {
                ASSERT_GT(p->OwnerID, lastBot) << "bot ids only grow";
                lastBot = p->OwnerID;
            }
        }
    }
    EXPECT_GT(lastBot, 20) << "bots died and were replaced";
}

}  // namespace

namespace {

// What a participant's zone remembers of him agrees with where he is, under both cutting rules:
// at home no way out is recorded; out on a trail the way out lies on his zone's outline.
// The variants a match is checked under: the old cutting rule, the new one, and the new one with
// every gameplay switch on (levels from kills and area, harmless self-crossing, slow burn, speed,
// skins, achievements, coins).
enum class Rules { Old, New, Everything };

void ApplyRules(GameManager* gm, Rules rules) {
    gm->SetEnableNewCutAlgo(rules != Rules::Old);
    if (rules != Rules::Everything) return;
    gm->SetEnableLevelKill(true);
    gm->SetEnableLevelZone(true);
    gm->SetEnableFeedbacks(true);
    gm->SetEnableAntiSuicide(true);
    gm->SetEnableSlowTailBurn(true);
    gm->SetEnableSpeed(true);
    gm->SetEnableSkins(true);
    gm->SetEnableAchievements(true);
    gm->SetEnableCoins(true);
    gm->SetSpeedValues();
}

class MatchRulesAcceptance : public MatchFixture, public ::testing::WithParamInterface<Rules> {
protected:
    void Start(uint64_t seed) {
        StartMatch(seed, true, 30, [](GameManager* gm) { ApplyRules(gm, GetParam()); });
    }
};

TEST_P(MatchRulesAcceptance, TheZoneKnowsWhetherItsOwnerIsHome) {
    Start(13);
    int outside = 0;
    for (int f = 0; f < 60 * 60; ++f) {
        Frame();
        if (f % 60 == 0) KeepHumanPlaying();
        for (Player* p : Zones()->GetPlayers()) {
            Zone* z = p ? p->PlayerZone() : nullptr;
            if (!z || p->IsDead() || !p->IsStarted() || z->IsDestroyed) continue;
            Vector2 e = z->GetExitPosition();
            if (p->InZone()) {
                ASSERT_EQ(e, Vector2::zero()) << "participant " << p->OwnerID << " is home, frame " << f;
            } else {
                ++outside;
                ASSERT_NE(e, Vector2::zero()) << "participant " << p->OwnerID << " is out, frame " << f;
                ASSERT_TRUE(std::find(z->zonePoints.begin(), z->zonePoints.end(), e) != z->zonePoints.end());
            }
        }
    }
    EXPECT_GT(outside, 1000);
}

INSTANTIATE_TEST_SUITE_P(Rules, MatchRulesAcceptance,
                         ::testing::Values(Rules::Old, Rules::New, Rules::Everything), [](const auto& info) {
                             return info.param == Rules::Old   ? "OldRule"
                                    : info.param == Rules::New ? "NewRule"
                                                               : "EverySwitch";
                         });

}  // namespace

namespace {

// Every death is one death: a bot dies once, the human once per life (twice with his revival),
// and each death credits at most one kill, whatever the causes that meet (fire, captures under
// the new rule, a colour taken back at home).
TEST_P(MatchRulesAcceptance, EachParticipantDiesOncePerLife) {
    std::map<int, int> botDeaths;
    int humanDeaths = 0, worstHuman = 0, credited = 0, kills = 0;
    auto spawnSub = MatchEvents::Subscribe<MatchEvent::Spawned>([&](const MatchEvent::Spawned& e) {
        if (e.who && !e.who->IsIA) humanDeaths = 0;
    });
    auto deathSub = MatchEvents::Subscribe<MatchEvent::Death>([&](const MatchEvent::Death& e) {
        if (e.who->IsIA)
            ++botDeaths[e.who->OwnerID];
        else
            worstHuman = std::max(worstHuman, ++humanDeaths);
        credited += e.killer != nullptr;
    });
    auto killSub = MatchEvents::Subscribe<MatchEvent::Kill>([&](const MatchEvent::Kill&) { ++kills; });
    Start(17);
    for (int f = 0; f < 60 * 60; ++f) {
        Frame();
        if (f % 60 == 0) KeepHumanPlaying();
        if (f % 600 == 300) ColorManager::Instance->SetPlayerColor();
    }
    ASSERT_FALSE(botDeaths.empty());
    for (const auto& [id, n] : botDeaths) EXPECT_EQ(n, 1) << "bot " << id << " died " << n << " times";
    EXPECT_LE(worstHuman, 2) << "the human died more often than he lived";
    EXPECT_EQ(credited, kills);
}

}  // namespace

namespace {

// The board as a player reads it, checked after a frame: every live zone has its participant and
// every participant its zone; the share shown is the land drawn; at home a participant holds no
// trail; out of it his trail is drawn and, from its fourth point, cuttable up to two points behind
// the head; a participant under way never stops; no two wear one colour; and at most one crown
// shows, over someone on the board. `underWay` carries who was under way from one frame to the next.
void ExpectBoardAddsUp(ZoneManager* zones, int f, std::set<const Player*>& underWay) {
    std::set<const Player*> wasUnderWay;
    wasUnderWay.swap(underWay);
    for (Zone* z : zones->GetZones()) {
        if (z->IsDestroyed) continue;
        Player* owner = zones->GetPlayerByID(z->OwnerID);
        ASSERT_NE(owner, nullptr) << "zone " << z->OwnerID << " without its participant, frame " << f;
        if (owner->PlayerZone()) {  // bound at its start
            ASSERT_EQ(owner->PlayerZone(), z);
        }
    }
    int crowns = 0;
    for (Player* p : zones->GetPlayers())
        if (p->Crown && p->Crown->activeInHierarchy()) {
            ++crowns;
            ASSERT_FALSE(p->IsDead()) << "a crown over a fallen participant, frame " << f;
        }
    ASSERT_LE(crowns, 1) << "frame " << f;
    std::map<int, int> wearer;  // no two on the board in one colour
    for (Player* p : zones->GetPlayers()) {
        Zone* z = p->OwnZone();
        if (p->IsDead() || !z || z->IsDestroyed) continue;
        auto [it, fresh] = wearer.emplace(z->IndexColor, p->OwnerID);
        ASSERT_TRUE(fresh) << "participants " << it->second << " and " << p->OwnerID << " share colour "
                           << it->first << ", frame " << f;
    }
    for (Player* p : zones->GetPlayers()) {
        if (!p->PlayerZone()) continue;  // created this frame, starts on the next
        ASSERT_FALSE(p->PlayerZone()->IsDestroyed)
            << "participant " << p->OwnerID << " without a zone, frame " << f;
        if (p->IsDead()) continue;
        // Every rebuild of the mesh reaches the score, the first one included (the human's drop-in too).
        if (float drawnArea = p->PlayerZone()->GetMeshArea(); drawnArea > 0.f) {
            ASSERT_NEAR(p->ZonePercent, Playground::Instance->GetPercent(drawnArea), 1e-4f)
                << "participant " << p->OwnerID << ", frame " << f;
        }
        if (!p->IsStarted()) continue;
        const LineRenderer* line = p->LineRenderer();
        const size_t drawn = line ? static_cast<size_t>(line->positionCount()) : 0;
        const size_t cuttable = p->TrailCollider2D()->points().size();
        if (p->InZone()) {
            ASSERT_TRUE(p->Points().empty())
                << "participant " << p->OwnerID << " home with a loop, frame " << f;
            ASSERT_EQ(drawn, 0u) << "participant " << p->OwnerID << " home with a trail, frame " << f;
            ASSERT_EQ(cuttable, 0u) << "participant " << p->OwnerID << " home, still cuttable, frame " << f;
        } else if (!p->IsBurning()) {
            ASSERT_FALSE(p->Points().empty());
            ASSERT_EQ(cuttable, drawn >= 4 ? drawn - 2 : 0u)
                << "participant " << p->OwnerID << " trail of " << drawn << ", frame " << f;
        }
        underWay.insert(p);
        if (!wasUnderWay.count(p)) continue;  // set off at the end of this frame
        Rigidbody2D* body = p->GetComponent<Rigidbody2D>();
        ASSERT_TRUE(body && body->velocity.magnitude() > 1.f)
            << "participant " << p->OwnerID << " stopped, frame " << f << " v "
            << (body ? body->velocity.magnitude() : -1.f);
    }
}

TEST_P(MatchRulesAcceptance, TheBoardAddsUpAfterEveryFrame) {
    Start(19);
    std::set<const Player*> underWay;
    for (int f = 0; f < 45 * 60; ++f) {
        Frame();
        if (f % 60 == 0) KeepHumanPlaying();
        ExpectBoardAddsUp(Zones(), f, underWay);
        if (HasFatalFailure()) return;
    }
}

// The same on the maps: their own outlines, their own player counts, no round rim.
TEST_F(PopulationAcceptance, MapsAddUpAfterEveryFrameToo) {
    StartMatch(23, false, 10, [](GameManager* gm) { gm->SetEnableMaps(true); });
    ASSERT_TRUE(MapsManager::Instance);
    const int count = static_cast<int>(MapsManager::Instance->GetLevelList().size());
    ASSERT_GT(count, 1);
    for (int index : {1, count - 1}) {
        SCOPED_TRACE(index);
        MapsManager::Instance->SetCurrentLevel(index);
        pilot = Autopilot::Create(uint64_t(index) * 7919u + 1u);
        GameManager::instance->PlayInMap();
        std::set<const Player*> underWay;
        for (int f = 0; f < 30 * 60; ++f) {
            Frame();
            Player* human = Human();
            if (human && human->IsDead() && !human->IsKilled() && human->ExtralifeUsed)
                GameManager::instance->ShowRewardedVideo();
            else if (!human && f % 60 == 0)
                GameManager::instance->PlayInMap();
            ExpectBoardAddsUp(Zones(), f, underWay);
            if (HasFatalFailure()) return;
            for (Zone* z : Zones()->GetZones())
                ASSERT_TRUE(Playground::Instance->IsOnBoard(z->Offset))
                    << "zone " << z->OwnerID << " started off the map, frame " << f;
        }
    }
}

}  // namespace

namespace {

// A player's evening: matches on the classic board and on maps, revived or not, lost or given up,
// with the home screen between them (a new colour each time) — the board adds up after every
// frame throughout.
TEST_P(MatchRulesAcceptance, ASessionOfMatchesAddsUpAfterEveryFrame) {
    StartMatch(29, false, 10, [](GameManager* gm) {
        gm->SetEnableMaps(true);
        ApplyRules(gm, GetParam());
    });
    ASSERT_TRUE(MapsManager::Instance && UIManager::Instance);
    const int maps = static_cast<int>(MapsManager::Instance->GetLevelList().size());
    std::set<const Player*> underWay;
    int f = 0, revivals = 0, ends = 0;
    bool accept = false;
    auto revived =
        MatchEvents::Subscribe<MatchEvent::Respawned>([&](const MatchEvent::Respawned&) { ++revivals; });
    auto ended =
        MatchEvents::Subscribe<MatchEvent::Eliminated>([&](const MatchEvent::Eliminated&) { ++ends; });
    auto play = [&](int seconds) {
        for (int end = f + seconds * 60; f < end; ++f) {
            Player* human = Human();
            if (human && human->IsDead() && !human->IsKilled() && human->ExtralifeUsed && f % 90 == 0) {
                if (accept)
                    GameManager::instance->ShowRewardedVideo();  // the video watched: back in
                else
                    GameManager::instance->DismissRewardedVideo();
            }
            Frame();
            ExpectBoardAddsUp(Zones(), f, underWay);
            if (HasFatalFailure()) return;
        }
    };
    pilot = Autopilot::Create(29u * 7919u + 1u);
    for (int round = 0; round < 6 && !HasFatalFailure(); ++round) {
        accept = round % 2 == 0;
        if (round % 2 == 0) {
            GameManager::instance->Play(false);
        } else {
            MapsManager::Instance->SetCurrentLevel(round % maps);
            GameManager::instance->PlayInMap();
        }
        play(4);
        // A bot cuts his trail (bare at home: the fire takes him at once).
        Player* human = Human();
        for (Player* p : Zones()->GetPlayers())
            if (human && !human->IsDead() && p->IsIA && !p->IsDead()) {
                human->Hit(nullptr, p);
                break;
            }
        play(round % 3 == 2 ? 2 : 8);
        GameManager::instance->LeaveMatch();  // given up, or lost already: home is reached from game over
        play(3);
        UIManager::Instance->Home();
        play(2);
    }
    EXPECT_GT(revivals, 0) << "nobody was revived: the session missed a path";
    EXPECT_EQ(ends, 6) << "every match ended once";
}

}  // namespace

namespace {

// A bot placed on the old board in the frame the player picks a map starts on the new one only if
// it is placed again there: no zone starts off the chosen map.
TEST_F(PopulationAcceptance, NoZoneStartsOffTheMapJustChosen) {
    StartMatch(37, false, 40, [](GameManager* gm) { gm->SetEnableMaps(true); });
    const int maps = static_cast<int>(MapsManager::Instance->GetLevelList().size());
    ASSERT_GT(maps, 2);
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        bool placed = false;
        for (int i = 0; i < 20 && !placed; ++i) placed = Zones()->SpawnPlayer(true);
        ASSERT_TRUE(placed);
        MapsManager::Instance->SetCurrentLevel(1 + k % (maps - 1));
        Frames(3);
        for (Zone* z : Zones()->GetZones())
            ASSERT_TRUE(Playground::Instance->IsOnBoard(z->Offset))
                << "zone " << z->OwnerID << " off the map";
    }
}

}  // namespace
