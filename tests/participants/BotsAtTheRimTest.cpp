/*
 * Runs 7200 frames of a match per case and follows the living bots, keeping for each a sliding
 * window of positions and a count of frames in a row off the board. The least movement and the
 * longest absence over all of them are gathered along the way and judged once at the end. The
 * human is brought back into play meanwhile, so the match goes on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <ostream>

#include "arena/MapsManager.h"
#include "arena/Playground.h"
#include "tests/participants/MatchFixture.h"

// Bots that reach the edge of the board keep playing: on the round board none stands pressed
// against the edge, and on a map none wanders off for long (nothing holds anyone on a map, so the
// bots' own aims must bring them back).

namespace {

struct RimCase {
    const char* board;
    int map;  // -1: the round board
    uint64_t seed;
};
// Used by googletest to print the case in failure messages; it stays in RimCase's namespace
// because it is found by argument-dependent lookup.
void PrintTo(const RimCase& c, std::ostream* os) {
    *os << c.board << ", seed " << c.seed;
}

constexpr float kWindow = 3.f;           // seconds
constexpr float kLeastTravel = 1.f;      // units a bot covers in any window
constexpr float kLongestOffBoard = 8.f;  // seconds in a row off a map

}  // namespace

class BotsAtTheRim : public MatchFixture, public ::testing::WithParamInterface<RimCase> {};

TEST_P(BotsAtTheRim, KeepMovingAndComeBack) {
    const RimCase& c = GetParam();
    const bool classic = c.map < 0;
    StartMatch(c.seed, classic, 10, [](GameManager* gm) { gm->SetEnableMaps(true); });
    if (!classic) {
        MapsManager::Instance->SetCurrentLevel(c.map);
        GameManager::instance->PlayInMap();
    }
    struct Track {
        std::deque<Vector2> recent;
        int offBoard = 0;
    };
    std::map<Player*, Track> tracks;
    const size_t window = size_t(kWindow / kStep);
    float leastTravel = 1e9f, longestOff = 0.f;
    for (int f = 0; f < 120 * 60; ++f) {
        Frame();
        if (classic) {
            KeepHumanPlaying();
        } else if (Player* human = Human();
                   human && human->IsDead() && !human->IsKilled() && human->ExtralifeUsed) {
            GameManager::instance->ShowRewardedVideo();
        } else if (!human && f % 60 == 0) {
            GameManager::instance->PlayInMap();
        }
        // Rebuilt each frame from the living bots, so a bot that died or went away loses its
        // history and its pointer is not kept; the jump from a death to a new start is not taken
        // for movement.
        std::map<Player*, Track> next;
        for (Player* p : Zones()->GetPlayers()) {
            if (!p || !p->IsIA || p->IsDead()) continue;
            Track t = tracks[p];
            Vector2 at = p->transform()->position().xy();
            t.recent.push_back(at);
            if (t.recent.size() > window) t.recent.pop_front();
            // Short histories are not judged, so a bot that has just started has time to move.
            if (t.recent.size() == window) {
                auto [minX, maxX] = std::minmax_element(t.recent.begin(), t.recent.end(),
                                                        [](Vector2 a, Vector2 b) { return a.x < b.x; });
                auto [minY, maxY] = std::minmax_element(t.recent.begin(), t.recent.end(),
                                                        [](Vector2 a, Vector2 b) { return a.y < b.y; });
                // The longer side of the window's bounding box is the distance covered: spans of
                // 0.4 in x and 2.5 in y count as 2.5, above the limit of 1.
                leastTravel = std::min(leastTravel, std::max(maxX->x - minX->x, maxY->y - minY->y));
            }
            t.offBoard = Playground::Instance->IsOnBoard(at) ? 0 : t.offBoard + 1;
            longestOff = std::max(longestOff, float(t.offBoard) * kStep);
            next[p] = std::move(t);
        }
        tracks = std::move(next);
    }
    EXPECT_GT(leastTravel, kLeastTravel) << "a bot stood still for " << kWindow << " s on the " << c.board;
    if (!classic) {
        EXPECT_LT(longestOff, kLongestOffBoard) << "s off the " << c.board;
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, BotsAtTheRim,
                         ::testing::Values(RimCase{"round board", -1, 1012u},
                                           RimCase{"round board", -1, 1014u}, RimCase{"meadow", 0, 1000u},
                                           RimCase{"crescent", 5, 1005u}, RimCase{"corridor", 9, 1009u}),
                         [](const ::testing::TestParamInfo<RimCase>& info) {
                             // Gives names such as Round1012 and Map5. The round cases share map
                             // -1, so the seed tells them apart, as test names must be unique.
                             return std::string(info.param.map < 0 ? "Round" : "Map") +
                                    std::to_string(info.param.map < 0 ? int(info.param.seed)
                                                                      : info.param.map);
                         });
