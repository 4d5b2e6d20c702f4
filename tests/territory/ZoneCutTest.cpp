/*
 * Cuts square and round zones with hand-made paths and compares the outlines that remain, point by
 * point. The fixture builds a rival square under the new cutting rule; CutZone then takes the
 * stretches of the path inside the zone, splits the ring at the outline points nearest to a
 * stretch's ends, and keeps the side chosen by the participant's position or exit. Most cases
 * share one vertical path at x = 7 and its expected result. The later plain tests exercise the
 * static steps behind a cut separately: nearest point, split, merge and the inside check. The last
 * case feeds in coordinates far beyond the world.
 */
#include <cmath>
#include <vector>

#include "geometry/MathUtils.h"
#include "geometry/MeshUtils.h"
#include "match/GameManager.h"
#include "participants/ZoneManager.h"
#include "platform/log/Log.h"
#include "tests/territory/TerritoryFixture.h"

namespace {

// Counter-clockwise, one point every 5 units: index 3 is (10, 5), and the closing edge runs from
// point 7 at (0, 5) back to point 0. The nearest-point answers and the order of the expected
// outlines depend on this order.
const std::vector<Vector2> kSquare{{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}};

// Both ends are included: from -2.5 to 11.5 in steps of 1 gives n = 14 and 15 points. Rounding the
// count keeps the last sample when the float division lands just under a whole number. The sign of
// to - from sets the direction, so step must be positive.
std::vector<Vector2> Vertical(float x, float from, float to, float step = 1.f) {
    std::vector<Vector2> path;
    int n = static_cast<int>(std::round(std::fabs(to - from) / step));
    float dir = to > from ? 1.f : -1.f;
    for (int i = 0; i <= n; ++i) path.push_back({x, from + dir * step * static_cast<float>(i)});
    return path;
}

::testing::AssertionResult NearOutline(const std::vector<Vector2>& actual,
                                       const std::vector<Vector2>& expected, float tolerance = 1e-4f) {
    // Sizes are compared first because the loop indexes both lists with the same i. The comparison
    // is positional, so the same ring starting at another point or running the other way fails.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << "sizes differ: " << actual.size() << " vs " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i)
        if (Vector2::Distance(actual[i], expected[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "point " << i << " is (" << actual[i].x << ", " << actual[i].y << "), expected ("
                   << expected[i].x << ", " << expected[i].y << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace

// The rival of the worked example: the square with its participant standing inside at (2, 5).
class ZoneCutTest : public TerritoryFixture {
protected:
    Zone* rival = nullptr;
    Player* rivalPlayer = nullptr;
    // The rule is switched on before the zone is made because a zone made under the old rule has
    // no collider. At x = 2 the participant stands left of the shared path at x = 7, which decides
    // the side that survives.
    void SetUp() override {
        TerritoryFixture::SetUp();
        gm->SetEnableNewCutAlgo(true);
        rival = MakeZoneWithOutline(5, kSquare);
        rivalPlayer = zones->GetPlayerByID(5);
        ASSERT_TRUE(rivalPlayer);
        rivalPlayer->transform()->SetPosition({2.f, 5.f, 0.f});
    }
    // The kept side runs up the left edge, then down the cut: 3 outline points, the samples 8.5 to
    // 0.5 and the crossing (7, 0), 13 points in all. The run's top sample at 9.5 is expected to be
    // absent here, though it stays when the right side is kept. The result runs clockwise,
    // opposite to the square.
    static std::vector<Vector2> WorkedExampleResult() {
        std::vector<Vector2> r{{0, 0}, {0, 5}, {0, 10}};
        for (float y = 8.5f; y > 0.f; y -= 1.f) r.push_back({7.f, y});
        r.push_back({7.f, 0.f});
        return r;
    }
};

// The path enters through the bottom edge between the samples at -0.5 and 0.5, so the run opens
// with the computed crossing (7, 0). At the other end it stops at the last inner sample, 9.5, with
// no crossing added at y = 10.
TEST_F(ZoneCutTest, RunsAreTheStretchesOfThePathInsideTheZone) {
    auto runs = rival->GetIntersections(Vertical(7.f, -2.5f, 11.5f));
    ASSERT_EQ(runs.size(), 1u);
    std::vector<Vector2> expected{{7.f, 0.f}, {7.f, 0.5f}};
    for (float y = 1.5f; y < 10.f; y += 1.f) expected.push_back({7.f, y});
    EXPECT_TRUE(NearOutline(runs[0], expected));
    EXPECT_EQ(rival->gameObject()->layer, 0);  // back on its own layer after the casts
}

TEST_F(ZoneCutTest, WorkedExampleKeepsTheSideHoldingTheParticipant) {
    rival->CutZone(nullptr, Vertical(7.f, -2.5f, 11.5f));
    EXPECT_TRUE(NearOutline(rival->zonePoints, WorkedExampleResult()));
    Frame();
    // The kept shape is a trapezoid of width 7 with sides 10 and 8.5, so both figures should be
    // about 64.75. The mesh is built after the cut returns, hence the frame before measuring.
    EXPECT_NEAR(rival->GetMeshArea(), MathUtils::GetPolygonSurface(rival->zonePoints), 1e-3f);
    // The collider follows at once: the dropped side no longer counts as inside.
    EXPECT_FALSE(rival->IsPointInside({9.f, 5.f, 0.f}));
    EXPECT_TRUE(rival->IsPointInside({2.f, 5.f, 0.f}));
}

// At (20, 5) the participant is in neither piece, so its position cannot choose one. The recorded
// exit (10.2, 5) is nearest to (10, 5), which belongs to the right-hand piece.
TEST_F(ZoneCutTest, ParticipantOutOnATrailKeepsTheSideNearestItsExit) {
    rival->SetPlayerExitPosition({10.2f, 5.f, 0.f});  // left through (10, 5)
    rivalPlayer->transform()->SetPosition({20.f, 5.f, 0.f});
    rival->CutZone(nullptr, Vertical(7.f, -2.5f, 11.5f));
    std::vector<Vector2> expected{{5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}};
    for (float y = 9.5f; y > 0.f; y -= 1.f) expected.push_back({7.f, y});
    expected.push_back({7.f, 0.f});
    EXPECT_TRUE(NearOutline(rival->zonePoints, expected));
    // The exit has to follow the new outline: (10, 5) was point 3 of the square and becomes point
    // 2 once (0, 0) is gone. The stored position is snapped from (10.2, 5) onto that point.
    EXPECT_EQ(rival->IndexExit(), 2);
    EXPECT_EQ(rival->PlayerExitPosition(), Vector3(10.f, 5.f, 0.f));
}

// Between (8, 11) and (11, 8) the path follows x + y = 19 and clips the corner from (9, 10) to
// (10, 9). No sample falls inside the square, so only the entry crossing is left in the run.
TEST_F(ZoneCutTest, GrazingACornerIsAOnePointRunAndCutsNothing) {
    rival->CutZone(nullptr, {{6, 13}, {8, 11}, {11, 8}, {13, 6}});
    EXPECT_TRUE(SameOutline(rival->zonePoints, kSquare));
    EXPECT_TRUE(rival->IsTriangulating());  // re-adopted all the same
}

TEST_F(ZoneCutTest, ASecondPassCutsOnlyInsideWhatIsLeft) {
    // Up at x = 7, over the top, down at x = 8.5: the second pass runs through the part already
    // given up and is skipped.
    std::vector<Vector2> path = Vertical(7.f, -2.5f, 11.5f);
    for (Vector2 p : Vertical(8.5f, 11.5f, -2.5f)) path.push_back(p);
    rival->CutZone(nullptr, path);
    EXPECT_TRUE(NearOutline(rival->zonePoints, WorkedExampleResult()));

    // Up at x = 7 and down at x = 3: the second pass lies inside the remaining part (whose top
    // now slants down to (7, 8.5)) and cuts it.
    Zone* other = MakeZoneWithOutline(6, kSquare);
    zones->GetPlayerByID(6)->transform()->SetPosition({2.f, 5.f, 0.f});
    path = Vertical(7.f, -2.5f, 11.5f);
    path.push_back({3.f, 10.5f});
    // At x = 3 the slanted top from (0, 10) to (7, 8.5) lies at about y = 9.36. Starting at 9.3
    // puts the first sample just under it; one at 9.5 would be inside the old square but outside
    // what is left.
    for (Vector2 p : Vertical(3.f, 9.3f, -2.7f)) path.push_back(p);
    other->CutZone(nullptr, path);
    for (Vector2 p : other->zonePoints) EXPECT_LE(p.x, 3.0001f);
    EXPECT_TRUE(MeshUtils::IsPointInside({2.f, 5.f, 0.f}, other->zonePoints));
}

TEST_F(ZoneCutTest, CloseSamplesOfTheRunAreThinned) {
    std::vector<Vector2> path = Vertical(7.f, -2.5f, 11.5f);
    // Index 7 of a path starting at -2.5 is the sample at 4.5, so inserting there keeps the path
    // running upwards.
    path.insert(path.begin() + 7, Vector2{7.f, 4.45f});  // 0.05 before the sample at 4.5
    rival->CutZone(nullptr, path);
    // The kept side walks the run downwards: 4.45 comes 0.05 after 4.5 and goes.
    EXPECT_TRUE(NearOutline(rival->zonePoints, WorkedExampleResult()));
}

TEST_F(ZoneCutTest, RunsThatDoNotReachTheOutlineOrAreTooShortAreSkipped) {
    // Starts inside, well away from the outline (more than 5 from any outline point).
    SceneObject* o = rival->gameObject();
    (void)o;
    Zone* big = MakeZoneWithOutline(6, Circle(60, 20.f, {60.f, 0.f}));
    zones->GetPlayerByID(6)->transform()->SetPosition({60.f, 0.f, 0.f});
    std::vector<Vector2> before = big->zonePoints;
    // The path begins at (60, -2), 18 units from the circle, so the run has no outline point near
    // its start where the ring could be split.
    big->CutZone(nullptr, Vertical(60.f, -2.f, 30.f));
    EXPECT_TRUE(SameOutline(big->zonePoints, before));
    // Only the middle sample is inside, so the run is the crossing (7, 0) plus (7, 0.5). Two
    // points are too few to cut along.
    rival->CutZone(nullptr, {{7.f, -0.5f}, {7.f, 0.5f}, {7.f, -0.6f}});
    EXPECT_TRUE(SameOutline(rival->zonePoints, kSquare));
}

// Two separate reasons to leave the outline alone: no registered participant to choose a side, and
// a zone that is already dying. The same path does cut the square in the worked example.
TEST_F(ZoneCutTest, DyingOrParticipantlessZonesKeepTheirOutline) {
    Zone* orphan = MakeZoneWithOutline(9, kSquare);
    zones->DeregisterPlayer(zones->GetPlayerByID(9), false);
    orphan->CutZone(nullptr, Vertical(7.f, -2.5f, 11.5f));
    EXPECT_TRUE(SameOutline(orphan->zonePoints, kSquare));

    rival->Die();
    rival->CutZone(nullptr, Vertical(7.f, -2.5f, 11.5f));
    EXPECT_TRUE(SameOutline(rival->zonePoints, kSquare));
}

TEST_F(ZoneCutTest, RunEndsNearTheFirstAndLastPointsLeaveAnEmptyPiece) {
    // A bite through the closing edge (0, 5) - (0, 0): the ends are nearest to points 0 and 7,
    // so the second piece is empty.
    std::vector<Vector2> bite{{-1.f, 1.5f}, {1.f, 1.5f}, {1.5f, 2.5f}, {1.f, 3.5f}, {-1.f, 3.5f}};
    auto runs = rival->GetIntersections(bite);
    ASSERT_EQ(runs.size(), 1u);
    // The run is (0, 1.5), (1, 1.5), (1.5, 2.5), (1, 3.5). Its front is nearest to point 0 and its
    // back to point 7, so the first piece, 0 to 7 inclusive, takes all 8 points.
    auto pieces = Zone::GetSegmentCutted(kSquare, runs[0].front(), runs[0].back());
    EXPECT_EQ(pieces[0].size(), 8u);
    EXPECT_TRUE(pieces[1].empty());

    rivalPlayer->transform()->SetPosition({5.f, 5.f, 0.f});
    LogCapture log;
    rival->CutZone(nullptr, bite);
    std::vector<Vector2> notched = kSquare;
    // The run is appended reversed, because the outline ends at (0, 5) and (1, 3.5) is the end of
    // the run next to it.
    for (Vector2 p : std::vector<Vector2>{{1.f, 3.5f}, {1.5f, 2.5f}, {1.f, 1.5f}, {0.f, 1.5f}})
        notched.push_back(p);
    EXPECT_TRUE(NearOutline(rival->zonePoints, notched));
    EXPECT_EQ(log.CountContaining("empty piece"), 1);

    // Standing in the bite, the participant keeps the bite: the run alone.
    Zone* other = MakeZoneWithOutline(6, kSquare);
    // At y = 2.5 the line closing the run, from (1, 3.5) to (0, 1.5), is at x = 0.5. The
    // participant at 0.7 is therefore inside the four-point bite; at 0.3 it would not be.
    zones->GetPlayerByID(6)->transform()->SetPosition({0.7f, 2.5f, 0.f});
    other->CutZone(nullptr, bite);
    EXPECT_EQ(other->zonePoints.size(), 4u);
    EXPECT_TRUE(MeshUtils::IsPointInside({0.7f, 2.5f, 0.f}, other->zonePoints));
}

// The rule is turned off before this zone is made, so it gets no collider, unlike the fixture's
// rival.
TEST_F(ZoneCutTest, WithTheOldRuleNothingIsCutButTheZoneIsRebuilt) {
    gm->SetEnableNewCutAlgo(false);
    Zone* plain = MakeZoneWithOutline(6, kSquare);
    zones->GetPlayerByID(6)->transform()->SetPosition({2.f, 5.f, 0.f});
    EXPECT_EQ(plain->Zone2DCollider(), nullptr);
    plain->CutZone(nullptr, Vertical(7.f, -2.5f, 11.5f));
    EXPECT_TRUE(SameOutline(plain->zonePoints, kSquare));
    EXPECT_TRUE(plain->IsTriangulating());
    // Containment falls back to the outline.
    EXPECT_TRUE(plain->IsPointInside({9.f, 5.f, 0.f}));
}

// ---- The pieces --------------------------------------------------------------------------------

TEST(ZoneCutPieces, NearestIndexTakesTheFirstOfEqualPointsAndZeroForNothing) {
    std::vector<Vector2> pts{{1, 0}, {0, 1}, {-1, 0}};
    EXPECT_EQ(Zone::GetNearestIndex(pts, {0, 0}), 0);
    EXPECT_EQ(Zone::GetNearestIndex(pts, {-0.9f, 0}), 2);
    EXPECT_EQ(Zone::GetNearestIndex(std::vector<Vector2>{}, {5, 5}), 0);
    // Both ends looked up in one pass answer as one lookup each: ties, repeats, nothing.
    const std::vector<Vector2> ring{{1, 0}, {0, 1}, {-1, 0}, {0, 1}, {1, 0}, {0.5f, 0.5f}};
    // The probes hit the awkward cases: (0, 1) and (1, 0) each occur twice in the ring, and (0.25,
    // 0.75) is equally far from (0, 1) and (0.5, 0.5). All 36 ordered pairs are tried, including
    // equal ends.
    const Vector2 probes[] = {{0, 0}, {0, 1}, {0.6f, 0.6f}, {-5, 0}, {1, 0}, {0.25f, 0.75f}};
    for (Vector2 a : probes)
        for (Vector2 b : probes)
            EXPECT_EQ(Zone::GetNearestIndices(ring, a, b),
                      std::make_pair(Zone::GetNearestIndex(ring, a), Zone::GetNearestIndex(ring, b)));
    EXPECT_EQ(Zone::GetNearestIndices(std::vector<Vector2>{}, {0, 0}, {1, 1}), std::make_pair(0, 0));
}

TEST(ZoneCutPieces, SegmentCuttedSplitsTheRingAtTheNearestPoints) {
    // The nearest points are 5 and 1. The first piece holds 1 to 5 inclusive, whatever the order
    // of the two ends; the second holds the rest in index order, 0, 6, 7, so it has a jump from
    // (0, 0) to (0, 10).
    auto pieces = Zone::GetSegmentCutted(kSquare, {7.f, 9.5f}, {7.f, 0.f});
    EXPECT_TRUE(SameOutline(pieces[0], {{5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}}));
    EXPECT_TRUE(SameOutline(pieces[1], {{0, 0}, {0, 10}, {0, 5}}));
    auto empty = Zone::GetSegmentCutted(std::vector<Vector2>{}, {0, 0}, {1, 1});
    EXPECT_TRUE(empty[0].empty() && empty[1].empty());
}

TEST(ZoneCutPieces, MergeWalksThroughTheShortGapAndReversesTheRunForTheCaller) {
    std::vector<Vector2> run{{7, 0}, {7, 5}, {7, 9.5f}};
    std::vector<Vector2> first{{5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}};
    auto s1 = Zone::MergeSegmentsForNewZone(run, first, {7, 0});
    EXPECT_TRUE(SameOutline(s1, {{5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {7, 9.5f}, {7, 5}, {7, 0}}));
    EXPECT_TRUE(SameOutline(run, {{7, 9.5f}, {7, 5}, {7, 0}}));  // the reversal persists
    // The run is already reversed by the first call, and this merge relies on it. From (0, 0) the
    // walk takes the closing edge of length 5 to (0, 5), not the 10-unit jump to (0, 10), and so
    // ends beside (7, 9.5).
    auto s2 = Zone::MergeSegmentsForNewZone(run, std::vector<Vector2>{{0, 0}, {0, 10}, {0, 5}}, {7, 0});
    EXPECT_TRUE(SameOutline(s2, {{0, 0}, {0, 5}, {0, 10}, {7, 9.5f}, {7, 5}, {7, 0}}));
    auto alone = Zone::MergeSegmentsForNewZone(run, std::vector<Vector2>{}, {7, 0});
    EXPECT_TRUE(SameOutline(alone, run));
}

TEST(ZoneCutPieces, RunInsideTheCurrentOutline) {
    // The ends may lie on the outline as long as the points between are inside; below, (12, 3) is
    // enough to reject a run.
    EXPECT_TRUE(
        Zone::CuttingSegmentIsInCurrentZone(std::vector<Vector2>{{0, 1}, {3, 3}, {7, 7}, {10, 9}}, kSquare));
    EXPECT_FALSE(
        Zone::CuttingSegmentIsInCurrentZone(std::vector<Vector2>{{0, 1}, {12, 3}, {10, 9}}, kSquare));
    // Made only of outline points: nothing new to cut along.
    EXPECT_FALSE(Zone::CuttingSegmentIsInCurrentZone(std::vector<Vector2>{{0, 0}, {5, 0}, {10, 0}}, kSquare));
    EXPECT_FALSE(Zone::CuttingSegmentIsInCurrentZone(std::vector<Vector2>{{3, 3}}, kSquare));
}

// Outlines and cutting paths far outside any board are faults upstream: refused, the zone kept.
TEST_F(ZoneCutTest, OutlinesAndPathsBeyondTheWorldAreRefused) {
    LogCapture log;
    const std::vector<Vector2> huge{{0, 0}, {1e18f, 0}, {1e18f, 1e18f}, {0, 1e18f}};
    // Returns 0 when neither candidate is adopted; 1 or 2 would name the one taken.
    EXPECT_EQ(rival->GenerateZoneMesh(huge, {}), 0);
    rival->CutZone(nullptr, {{7.f, -4.1e17f}, {7.f, 5.f}, {7.f, 4.1e17f}});
    EXPECT_TRUE(NearOutline(rival->zonePoints, kSquare));
    EXPECT_EQ(log.CountContaining("beyond the world's limits"), 1);
    EXPECT_EQ(log.CountContaining("far-off points, no cut"), 1);
    // A sane cut afterwards still works.
    rival->CutZone(nullptr, Vertical(7.f, -2.5f, 11.5f));
    EXPECT_TRUE(NearOutline(rival->zonePoints, WorkedExampleResult()));
}
