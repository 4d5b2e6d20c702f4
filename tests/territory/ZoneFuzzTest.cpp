/*
 * Plays short random matches between two neighbouring zones until a time budget runs out. In a
 * step one zone captures with a wandering trail and the other is then cut by a second wandering
 * path, and both outlines are checked right after the change. Frames are run only now and then, so
 * changes can also arrive before the previous mesh is finished. At the end the counters must show
 * that enough captures, and under the new rule enough cuts, really altered an outline.
 */
#include <chrono>
#include <cmath>
#include <vector>

#include "core/types/Random.h"
#include "geometry/MathUtils.h"
#include "match/GameManager.h"
#include "participants/ZoneManager.h"
#include "platform/log/Log.h"
#include "tests/territory/TerritoryFixture.h"

// Random trails over random zones, captures and cuts in turn, under both cutting rules: nothing
// may crash or hang, and every outline stays finite with at least three points. Seeded, and
// bounded in time so that it runs in CI.
namespace {

// Spent once per rule, so about 3 seconds in all. The clock is read only between rounds, so a
// round that has begun is finished; the number of rounds depends on the machine, while the seed
// fixes the random sequence.
constexpr double kSecondsPerRule = 1.5;

bool Sound(const std::vector<Vector2>& outline) {
    if (outline.size() < 3) return false;
    for (Vector2 p : outline)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

// A wandering path from `from`: mostly steady steps, now and then a jump, a repeat or a bad value.
std::vector<Vector2> Wander(RandomSource& rng, Vector2 from, int length, bool allowBad) {
    // The start point is always present, so a length of 0 or 1 still gives a one-point path, never
    // an empty one.
    std::vector<Vector2> path{from};
    float heading = rng.Range(0.f, 2.f * Maths::PI);
    Vector2 p = from;
    for (int i = 1; i < length; ++i) {
        heading += rng.Range(-0.6f, 0.6f);
        float step = rng.Range(0.05f, 1.5f);
        // Out of 100 rolls, three give a jump, one a repeat and one may give a bad value, which a
        // further one-in-ten draw makes about 1 in 1000.
        int roll = rng.Range(0, 100);
        if (roll < 3) step = rng.Range(5.f, 30.f);  // a jump
        if (roll == 3) {
            path.push_back(p);
            continue;
        }  // a repeat
        if (roll == 4 && allowBad && rng.Range(0, 10) == 0) {
            // p itself stays finite, so only this one sample is bad and the path goes on from the
            // last good point.
            path.push_back({std::nanf(""), p.y});
            continue;
        }
        p = p + Vector2{std::cos(heading), std::sin(heading)} * step;
        path.push_back(p);
    }
    return path;
}

}  // namespace

class ZoneFuzzTest : public TerritoryFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ZoneFuzzTest, RandomCapturesAndCutsKeepEveryOutlineSound) {
    const bool newRule = GetParam();
    gm->SetEnableNewCutAlgo(newRule);
    Log::SetConsoleEnabled(false);
    LogCapture log;
    // The seeds differ, so the two rules see different zones and trails and their counts cannot be
    // compared case by case.
    RandomSource rng(newRule ? 0xC0FFEEu : 0xBADC0DEu);
    MakeBoard(false);

    auto start = std::chrono::steady_clock::now();
    int rounds = 0, captures = 0, cuts = 0, changedCaptures = 0, changedCuts = 0;
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
           kSecondsPerRule) {
        ++rounds;
        // Two zones side by side, each with its stand-in participant somewhere about.
        Vector2 c1{rng.Range(-40.f, 40.f), rng.Range(-40.f, 40.f)};
        Vector2 c2 = c1 + Vector2{rng.Range(-6.f, 6.f), rng.Range(-6.f, 6.f)};
        // rounds is already 1 here, so the ids are 4 and 5, then 6 and 7, and no id returns in a
        // later round. Centres at most 6 apart on each axis with radii up to 8 make the zones
        // overlap often.
        Zone* a = MakeZone(2 + 2 * rounds, c1, rng.Range(1.f, 8.f));
        Zone* b = MakeZone(3 + 2 * rounds, c2, rng.Range(1.f, 8.f));
        Frame();
        for (int step = 0; step < 12; ++step) {
            Zone* z = rng.Range(0, 2) == 0 ? a : b;
            Zone* other = z == a ? b : a;
            // A reference, so it shows the new outline after DrawZone. exit is a copied point and
            // can still be used for the cutting path below.
            const auto& O = z->zonePoints;
            ASSERT_TRUE(Sound(O)) << "round " << rounds << " step " << step;
            Vector2 exit = O[static_cast<size_t>(rng.Range(0, static_cast<int>(O.size())))];
            // One step in ten records no new exit, so trails without one are tried too.
            if (rng.Range(0, 10) > 0) z->SetPlayerExitPosition({exit.x, exit.y, 0.f});
            if (Player* owner = z->Owner.get())
                owner->transform()->SetPosition(
                    {c1.x + rng.Range(-8.f, 8.f), c1.y + rng.Range(-8.f, 8.f), 0.f});
            std::vector<Vector2> trail = Wander(rng, exit, rng.Range(0, 80), true);
            if (rng.Range(0, 4) == 0) {
                // Back onto the outline near a random point.
                Vector2 back = O[static_cast<size_t>(rng.Range(0, static_cast<int>(O.size())))];
                trail.push_back(back);
            }
            std::vector<Vector2> before = z->zonePoints;
            z->DrawZone(trail);
            ++captures;
            if (z->zonePoints != before) ++changedCaptures;
            ASSERT_TRUE(Sound(z->zonePoints)) << "capture, round " << rounds << " step " << step;

            // Starts within 3 units per axis of the capturing zone's exit, and reaches the other
            // zone only by overlap or wandering. Bad values are left out here.
            std::vector<Vector2> path = Wander(
                rng, exit + Vector2{rng.Range(-3.f, 3.f), rng.Range(-3.f, 3.f)}, rng.Range(0, 200), false);
            before = other->zonePoints;
            other->CutZone(z, path);
            ++cuts;
            if (other->zonePoints != before) ++changedCuts;
            ASSERT_TRUE(Sound(other->zonePoints)) << "cut, round " << rounds << " step " << step;
            if (rng.Range(0, 3) == 0) Frame();
        }
        // Lets pending mesh work finish before the areas and percentages are read.
        Frames(2);
        for (Zone* z : {a, b}) {
            EXPECT_TRUE(std::isfinite(z->GetMeshArea()));
            EXPECT_TRUE(std::isfinite(z->Owner ? z->Owner->ZonePercent : 0.f));
        }
        // Participants and zones are removed every round; otherwise they would pile up on the
        // board and take part in later rounds.
        for (Zone* z : {a, b}) {
            if (Player* p = z->Owner.get()) Engine::Destroy(p->gameObject());
            Engine::Destroy(z->gameObject());
        }
        Frame();
    }
    Log::SetConsoleEnabled(true);
    // These figures only go into the test report and cannot fail the run.
    RecordProperty("rounds", rounds);
    RecordProperty("changedCaptures", changedCaptures);
    RecordProperty("changedCuts", changedCuts);
    RecordProperty("refusedOutlines", log.CountContaining("unusable"));
    RecordProperty("emptyPieces", log.CountContaining("empty piece"));
    RecordProperty("trailsWithoutExit", log.CountContaining("no exit index"));
    RecordProperty("nonFiniteTrails", log.CountContaining("non-finite"));
    // The run must really exercise the merges, not only the early returns.
    EXPECT_GT(changedCaptures, captures / 4);
    // The old rule leaves outlines uncut, so a minimum of changed cuts makes sense only under the
    // new one.
    if (newRule) {
        EXPECT_GT(changedCuts, 50);
    }
}

INSTANTIATE_TEST_SUITE_P(BothRules, ZoneFuzzTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "NewCutRule" : "OldCutRule"; });
