#include <algorithm>
#include <cstdio>

#include "platform/render/LineRenderer.h"
#include "tests/participants/MatchFixture.h"

using AutopilotTest = MatchFixture;

// The pilot flies loops like a player: over a minute of play on each of ten boards it never stays
// inside its own zone for long, and it keeps capturing.
TEST_F(AutopilotTest, NeverCirclesInItsOwnZone) {
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StartMatch(seed, true);
        double longestInside = 0.0, insideSince = -1.0;
        for (int f = 0; f < 60 * 60; ++f) {
            Frame();
            KeepHumanPlaying();
            Player* human = Human();
            bool inside = human && !human->IsDead() && human->IsStarted() && human->InZone();
            if (!inside) {
                insideSince = -1.0;
                continue;
            }
            if (insideSince < 0.0) insideSince = Time::time();
            longestInside = std::max(longestInside, Time::time() - insideSince);
        }
        EXPECT_LT(longestInside, 4.0);
        EXPECT_GE(pilot->LoopsFlown(), 5);
        Engine::Reset();
    }
}

// Over the same ten boards the careful pilot comes home uncut: its way home never runs over its
// own trail, and the bots catch it at most once or twice in ten minutes of play, where a pilot
// that ignores them is cut every twenty seconds or so.
TEST_F(AutopilotTest, ComesHomeBeforeTheBotsReachItsTrail) {
    int cutByBots = 0, ownTrail = 0, cutShort = 0;
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StartMatch(seed, true);
        for (int f = 0; f < 60 * 60; ++f) {
            Frame();
            KeepHumanPlaying();
        }
        for (const std::string& life : report->Human().results)
            if (life.rfind("died", 0) == 0)
                (life.find("cut by") != std::string::npos ? cutByBots : ownTrail) += 1;
        cutShort += pilot->LoopsCutShort();
        Engine::Reset();
    }
    EXPECT_EQ(ownTrail, 0);
    EXPECT_LE(cutByBots, 2);
    EXPECT_GT(cutShort, 10);
}

// A bot turning up beside the trail sends the pilot home at once, by a way that reaches the
// zone without touching the trail.
TEST_F(AutopilotTest, ABotBesideTheTrailSendsItStraightHome) {
    StartMatch(3, true);
    Player* human = nullptr;
    for (int f = 0; f < 60 * 60; ++f) {
        Frame();
        human = Human();
        bool flying =
            pilot->CurrentLeg() == Autopilot::Leg::Out || pilot->CurrentLeg() == Autopilot::Leg::Across;
        if (human && !human->InZone() && flying && human->LineRenderer()->positionCount() >= 12) break;
    }
    ASSERT_TRUE(human && !human->InZone());
    ASSERT_NE(pilot->CurrentLeg(), Autopilot::Leg::Return);
    // Every bot is far off: the trail is safe.
    Player* bot = nullptr;
    std::vector<std::pair<Player*, Vector3>> parked;
    for (Player* p : Zones()->GetPlayers()) {
        if (p == human || p->IsDead()) continue;
        parked.push_back({p, p->transform()->position()});
        p->transform()->SetPosition(Vector3(Vector2{500.f, 500.f}));
        bot = p;
    }
    ASSERT_NE(bot, nullptr);
    EXPECT_GT(Autopilot::SecondsToTrail(human), 10.f);
    // One steps beside the trail's start, facing it.
    Vector2 start = human->LineRenderer()->GetPositions()[2].xy();
    Vector2 head = human->transform()->position().xy();
    Vector2 along = (head - start).normalized();
    bot->transform()->SetPosition(Vector3(start + Vector2{-along.y, along.x} * 4.f));
    EXPECT_LT(Autopilot::SecondsToTrail(human), 0.5f);
    Frame();
    EXPECT_EQ(pilot->CurrentLeg(), Autopilot::Leg::Return);
    // It goes back where it was; the human is home in a few seconds without a burn.
    for (auto& [p, at] : parked) p->transform()->SetPosition(at);
    for (int f = 0; f < 4 * 60 && !human->InZone(); ++f) {
        Frame();
        ASSERT_FALSE(human->IsBurning() || human->IsDead());
    }
    EXPECT_TRUE(human->InZone());
    Engine::Reset();
}
