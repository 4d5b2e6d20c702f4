#include <algorithm>
#include <cstdio>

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
