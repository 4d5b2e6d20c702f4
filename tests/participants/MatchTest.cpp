#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "territory/Zone.h"
#include "tests/participants/MatchFixture.h"

namespace {

// Every zone's outline usable and every share of the board a percentage.
void ExpectSaneBoard(ZoneManager* zm) {
    for (Player* p : zm->GetPlayers()) {
        EXPECT_TRUE(std::isfinite(p->ZonePercent)) << p->PlayerName;
        EXPECT_GE(p->ZonePercent, 0.f) << p->PlayerName;
        EXPECT_LE(p->ZonePercent, 100.f) << p->PlayerName;
    }
    for (Zone* z : zm->GetZones()) {
        EXPECT_GE(z->zonePoints.size(), 3u) << "zone " << z->OwnerID;
        for (Vector2 q : z->zonePoints)
            ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << "zone " << z->OwnerID;
    }
}

std::vector<std::string> FinalRanking(ZoneManager* zm) {
    std::vector<std::string> out;
    for (Player* p : zm->GetSortedPlayerList())
        out.push_back(p->PlayerName + " " + std::to_string(p->ZonePercent));
    return out;
}

}  // namespace

TEST_F(MatchFixture, ThirteenBotsRoamCaptureCutDieAndAreReplaced) {
    StartMatch(7, true);
    for (int second = 0; second < 120; ++second) {
        Frames(60);
        KeepHumanPlaying();
    }
    ZoneManager* zm = Zones();
    EXPECT_GT(report->Captures(), 100);
    EXPECT_GT(report->TrailCuts(), 5);
    EXPECT_GT(report->Deaths(), 5);
    EXPECT_GT(report->Kills(), 2);
    EXPECT_GT(report->Spawns(), 14 + 5);  // the dead were replaced
    int bots = 0;
    for (Player* p : zm->GetPlayers()) bots += p->IsIA;
    EXPECT_GE(bots, 12);
    EXPECT_LE(bots, 13);
    EXPECT_GT(pilot->LoopsFlown(), 3);
    ExpectSaneBoard(zm);
    // The leader, and only the leader, wears the crown.
    std::vector<Player*> ranking = zm->GetSortedPlayerList();
    ASSERT_FALSE(ranking.empty());
    int crowned = 0;
    for (Player* p : zm->GetPlayers()) crowned += p->Crown && p->Crown->activeSelf();
    EXPECT_EQ(crowned, 1);
    EXPECT_TRUE(ranking.front()->IsKing());
    EXPECT_TRUE(ranking.front()->Crown->activeSelf());
    // Once a second: the ranking line, then that second's events.
    ASSERT_FALSE(report->Lines().empty());
    EXPECT_NE(report->Lines().front().find("1. "), std::string::npos);
}

// Zone entry and exit from trigger contacts, rivals cut along the recorded path, rivals caught
// inside a capture die.
TEST_F(MatchFixture, NewCuttingRulePlaysToo) {
    StartMatch(5, true, 30, [](GameManager* gm) { gm->SetEnableNewCutAlgo(true); });
    for (int second = 0; second < 90; ++second) {
        Frames(60);
        KeepHumanPlaying();
    }
    EXPECT_GT(report->Captures(), 60);
    EXPECT_GT(report->Deaths(), 3);
    EXPECT_GT(pilot->LoopsFlown(), 2);
    ExpectSaneBoard(Zones());
}

TEST_F(MatchFixture, SameSeedAndInputsReplayTheSameMatch) {
    auto play = [&](uint64_t seed) {
        StartMatch(seed, true);
        for (int second = 0; second < 75; ++second) {
            Frames(60);
            KeepHumanPlaying();
        }
        std::vector<std::string> lines = report->Lines();
        std::vector<std::string> ranking = FinalRanking(Zones());
        lines.insert(lines.end(), ranking.begin(), ranking.end());
        Engine::Reset();
        Settings::UseMemory();
        return lines;
    };
    std::vector<std::string> a = play(21), b = play(21), c = play(22);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "line " << i;
    EXPECT_NE(a, c);
}

// Game minutes with a full board (TURF_SOAK_MINUTES, twenty unless set). Long: runs when
// TURF_SOAK is set (CI runs five minutes of it in the sanitizer build).
TEST_F(MatchFixture, Soak) {
    if (!std::getenv("TURF_SOAK")) GTEST_SKIP() << "set TURF_SOAK=1 to run the soak";
    int minutes = 20;
    if (const char* m = std::getenv("TURF_SOAK_MINUTES")) minutes = std::clamp(std::atoi(m), 1, 24 * 60);
    StartMatch(2024, true);
    for (int second = 0; second < minutes * 60; ++second) {
        Frames(60);
        KeepHumanPlaying();
        if (second % 10 == 0) {
            ExpectSaneBoard(Zones());
            if (HasFatalFailure() || HasNonfatalFailure()) return;
        }
    }
    ExpectSaneBoard(Zones());
    EXPECT_GT(report->Deaths(), 50 * minutes / 20);  // a busy board, not a stalled one
    EXPECT_GE(Zones()->GetNbPlayers(), 13);
}
