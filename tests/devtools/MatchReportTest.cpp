/*
 * Stages one trail cut and one kill between two spawned players, then checks that the report
 * counts them and passes the same lines to its callback as it stores.
 */
#include <algorithm>

#include "devtools/MatchReport.h"
#include "tests/participants/ParticipantFixture.h"

using MatchReportTest = ParticipantFixture;

// Once a game second: the ranking, then that second's events, each credited to its names.
TEST_F(MatchReportTest, WritesTheRankingThenTheEventsOfEachSecond) {
    std::vector<std::string> out;
    MatchReport* report = MatchReport::Create(3, [&](const std::string& line) { out.push_back(line); });
    Player* a = SpawnAt({-20.f, 0.f}, false);
    Player* b = SpawnAt({20.f, 0.f}, false);
    a->PlayerName = "Kestrel";
    b->PlayerName = "Bramble";
    Frames(60);
    out.clear();
    b->SetKillCount(0);
    Ref<Player> victim(a);
    // Bramble is credited with Kestrel's death.
    auto* trail = a->TrailCollider2D()->gameObject()->GetComponent<TrailCollider>();
    // Die names no killer, so the hit that carries Bramble has to come before it.
    a->Hit(trail, b);
    a->Die(true);
    Frames(60);
    ASSERT_GE(out.size(), 3u);
    EXPECT_NE(out[0].find("1. "), std::string::npos);
    EXPECT_NE(out[0].find("%"), std::string::npos);
    EXPECT_NE(out[0].find("on board]"), std::string::npos);
    bool cut = false, death = false;
    for (const std::string& l : out) {
        cut |= l.find("cut      Bramble cut the trail of Kestrel") != std::string::npos;
        death |= l.find("death    Kestrel, killed by Bramble") != std::string::npos;
    }
    EXPECT_TRUE(cut);
    EXPECT_TRUE(death);
    EXPECT_EQ(report->Deaths(), 1);
    EXPECT_EQ(report->Kills(), 1);
    // The warm-up lines were cleared from out but may remain in the report, so only the report's
    // tail is compared. This size check stops the test before the subtraction below could step in
    // front of begin().
    ASSERT_GE(report->Lines().size(), out.size());
    EXPECT_TRUE(std::equal(out.begin(), out.end(), report->Lines().end() - static_cast<long>(out.size())));
}
