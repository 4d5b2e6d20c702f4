/*
 * Pins down the outline and segment helpers of MathUtils with small hand-checked inputs, boundary
 * values above all. Thresholds for closeness are squared distances, and several cases sit right at
 * or next to the limit to fix whether it is inclusive. Expected points are compared exactly, which
 * works because the inputs are chosen so that the results are representable or copied unchanged.
 * Path thinning is also run against a simple erasing walk on random paths. Functions that write
 * through references are given sentinel values first, so a test can tell a written output from one
 * left alone.
 */
#include "geometry/MathUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/types/Random.h"
#include "platform/log/Log.h"

using ::testing::ElementsAre;

namespace {

// Counter-clockwise; the tests that need the other winding copy it in reverse.
const std::vector<Vector2> kUnitSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Same length, order and exact coordinates, with no tolerance, so a survivor that was altered
// instead of copied is noticed.
bool Same(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i].ExactlyEquals(b[i])) return false;
    return true;
}

TEST(MathUtilsSurface, IsAbsoluteWhateverTheWinding) {
    std::vector<Vector2> clockwise(kUnitSquare.rbegin(), kUnitSquare.rend());
    EXPECT_FLOAT_EQ(MathUtils::GetPolygonSurface(kUnitSquare), 1.f);
    EXPECT_FLOAT_EQ(MathUtils::GetPolygonSurface(clockwise), 1.f);
    EXPECT_FLOAT_EQ(MathUtils::GetPolygonSurface(std::vector<Vector2>{{0, 0}, {1, 1}, {2, 2}}), 0.f);
    EXPECT_FLOAT_EQ(MathUtils::GetPolygonSurface(std::vector<Vector2>{}), 0.f);
    EXPECT_FLOAT_EQ(MathUtils::GetPolygonSurface(std::vector<Vector2>{{3, 4}}), 0.f);
    // L shape, concave.
    EXPECT_FLOAT_EQ(
        MathUtils::GetPolygonSurface(std::vector<Vector2>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}),
        3.f);
}

// A long outline far from the origin keeps its area (the sum cancels heavily).
TEST(MathUtilsSurface, StaysAccurateFarFromTheOrigin) {
    // A circle of radius 10, so the area is about 314.16. With coordinates in the thousands the
    // products reach 3.5e7, where neighbouring floats are 4 apart; summing them in float could not
    // meet the tolerance of 0.05. The 4000-sided shape itself falls short of the circle by only
    // about 0.0001.
    std::vector<Vector2> ring;
    for (int i = 0; i < 4000; ++i) {
        float a = 2.f * 3.14159265f * i / 4000;
        ring.push_back({5000.f + 10.f * std::cos(a), -7000.f + 10.f * std::sin(a)});
    }
    EXPECT_NEAR(MathUtils::GetPolygonSurface(ring), 3.14159265f * 100.f, 0.05f);
}

TEST(MathUtilsSurface, NonFiniteOutlineWarnsAndGivesZero) {
    LogCapture log;
    std::vector<Vector2> bad = {{0, 0}, {1, 0}, {std::numeric_limits<float>::infinity(), 1}};
    EXPECT_EQ(MathUtils::GetPolygonSurface(bad), 0.f);
    bad[2].x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(MathUtils::GetPolygonSurface(bad), 0.f);
    // One warning for each of the two calls, the infinite one and the NaN one.
    EXPECT_EQ(log.CountContaining("GetPolygonSurface"), 2);
}

TEST(MathUtilsPath, CloseToPathIsStrictlyBelowTheThreshold) {
    std::vector<Vector2> path = {{0, 0}, {10, 0}};
    // The threshold is a squared distance: 0.5 away gives 0.25, which is below 0.26 but not below
    // 0.25. The point (5, 0) further down lies on the segment, yet is 25 in squared distance from
    // both ends.
    EXPECT_TRUE(MathUtils::IsPositionCloseToPath(path, {0.5f, 0}, 0.26f));
    EXPECT_FALSE(MathUtils::IsPositionCloseToPath(path, {0.5f, 0}, 0.25f));  // exactly at the threshold
    EXPECT_FALSE(MathUtils::IsPositionCloseToPath(path, {5, 0}, 1.f));       // points only, not segments
    EXPECT_FALSE(MathUtils::IsPositionCloseToPath({}, {0, 0}, 100.f));
}

TEST(MathUtilsPath, RemoveClosePathToAnotherKeepsTheOrderOfTheSurvivors) {
    std::vector<Vector2> reference = {{0, 0}, {5, 5}};
    std::vector<Vector2> path = {{0.1f, 0}, {2, 2}, {5, 5.1f}, {3, 3}, {0, 0}};
    // The points at (0.1, 0) and (5, 5.1) are 0.01 in squared distance from a reference point, and
    // (0, 0) coincides with one, so all three go. (2, 2) and (3, 3) are at least 8 away.
    MathUtils::RemoveClosePathToAnother(reference, path, 0.05f);
    EXPECT_TRUE(Same(path, {{2, 2}, {3, 3}}));
}

// The in-place walk over a copy, for comparison: erase and step on.
void ThinInPlace(std::vector<Vector2>& path, float sqrThreshold, bool looped) {
    // After an erasure the next point moves into slot k, but k still advances, so that point is
    // not compared with the one before the gap. The production function has to reproduce this, not
    // the stricter rule that all neighbours end up apart.
    for (size_t k = 1; k < path.size(); ++k)
        if ((path[k - 1] - path[k]).sqrMagnitude() < sqrThreshold)
            path.erase(path.begin() + static_cast<long>(k));
    // Needs two points, since a lone point would be compared with itself at distance 0 and erased.
    if (looped && path.size() >= 2 && (path.back() - path.front()).sqrMagnitude() < sqrThreshold)
        path.erase(path.begin());
}

// Trace with 0.02: 0.1 is 0.01 from 0 and goes, then the walk steps past 0.2 and compares 0.3 with
// it, which goes as well. The remaining 0 and 0.2 are 0.04 apart.
TEST(MathUtilsThinning, StepsOnAfterARemoval) {
    std::vector<Vector2> line = {{0, 0}, {0.1f, 0}, {0.2f, 0}, {0.3f, 0}};
    MathUtils::RemoveClosePointsInPath(line, 0.02f, false);
    EXPECT_TRUE(Same(line, {{0, 0}, {0.2f, 0}}));
}

// The last point is 0.005 in squared distance from the first, below 0.01. It is the first that
// gives way, so the ring then starts at (1, 0); the open path keeps all four.
TEST(MathUtilsThinning, LoopedDropsAFirstPointTooCloseToTheLast) {
    std::vector<Vector2> ring = {{0, 0}, {1, 0}, {1, 1}, {0.05f, 0.05f}};
    MathUtils::RemoveClosePointsInPath(ring, 0.01f, true);
    EXPECT_TRUE(Same(ring, {{1, 0}, {1, 1}, {0.05f, 0.05f}}));
    std::vector<Vector2> open = {{0, 0}, {1, 0}, {1, 1}, {0.05f, 0.05f}};
    MathUtils::RemoveClosePointsInPath(open, 0.01f, false);
    EXPECT_EQ(open.size(), 4u);
}

// A lone point has no closing pair and survives; an empty path stays empty.
TEST(MathUtilsThinning, LonePointAndEmptyPathAreLeftAlone) {
    std::vector<Vector2> one = {{2, 3}};
    MathUtils::RemoveClosePointsInPath(one, 1.f, true);
    EXPECT_EQ(one.size(), 1u);
    std::vector<Vector2> none;
    MathUtils::RemoveClosePointsInPath(none, 1.f, true);
    EXPECT_TRUE(none.empty());
}

TEST(MathUtilsThinning, MatchesTheInPlaceWalkOnRandomPaths) {
    RandomSource rnd(21);
    for (int k = 0; k < 2000; ++k) {
        std::vector<Vector2> path;
        int n = rnd.Range(0, 40);
        Vector2 p{0, 0};
        for (int i = 0; i < n; ++i) {
            // Steps of up to 0.3 per axis against a threshold of 0.04, a distance of 0.2, give
            // paths in which some points go and others stay.
            p += Vector2{rnd.Range(-0.3f, 0.3f), rnd.Range(-0.3f, 0.3f)};
            path.push_back(p);
        }
        bool looped = rnd.Range(0, 2) == 1;
        std::vector<Vector2> expected = path;
        ThinInPlace(expected, 0.04f, looped);
        MathUtils::RemoveClosePointsInPath(path, 0.04f, looped);
        ASSERT_TRUE(Same(path, expected)) << "path " << k;
    }
}

// Time runs from 0 at the first end to 1 at the second, and the sideways offset drops out: (2.5,
// 7) projects to 2.5 of 10, thus 0.25.
TEST(MathUtilsSegment, PointTimeIsClampedProjection) {
    EXPECT_FLOAT_EQ(MathUtils::PointTimeOnSegment({0, 0}, {10, 0}, {2.5f, 7}), 0.25f);
    EXPECT_FLOAT_EQ(MathUtils::PointTimeOnSegment({0, 0}, {10, 0}, {-3, 1}), 0.f);
    EXPECT_FLOAT_EQ(MathUtils::PointTimeOnSegment({0, 0}, {10, 0}, {13, 1}), 1.f);
    // A zero-length segment is its first point rather than a NaN.
    EXPECT_FLOAT_EQ(MathUtils::PointTimeOnSegment({2, 2}, {2, 2}, {5, 5}), 0.f);
    Vector2 q = MathUtils::PointOnSegment({0, 0}, {10, 0}, {2.5f, 7});
    EXPECT_TRUE(q.ExactlyEquals({2.5f, 0}));
    // With a time given, the point plays no part: 0.5 gives the middle (2, 3), while projecting
    // (100, 100) would have ended at (3, 5).
    EXPECT_TRUE(MathUtils::PointOnSegment({1, 1}, {3, 5}, {100, 100}, 0.5f).ExactlyEquals({2, 3}));
}

// One point measured against the segment from (0, 0) to (100, 0). projection counts only if
// projectionWritten is set; otherwise the output must keep its sentinel.
struct NearestCase {
    Vector2 p;
    bool isFirst, isSecond;
    float distance;
    bool projectionWritten;
    Vector2 projection;
};

class NearestPointOnSegment : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestPointOnSegment, SnapsToAnEndWithinFivePercent) {
    const NearestCase& c = GetParam();
    // Starting from the opposite of the expected flags proves that the function writes both of
    // them in each case.
    bool isFirst = !c.isFirst, isSecond = !c.isSecond;
    const Vector2 untouched{-99, -99};
    Vector2 projection = untouched;
    float d = MathUtils::NearestPointOnSegment({0, 0}, {100, 0}, c.p, isFirst, isSecond, projection);
    EXPECT_EQ(isFirst, c.isFirst);
    EXPECT_EQ(isSecond, c.isSecond);
    EXPECT_NEAR(d, c.distance, 1e-4f);
    EXPECT_TRUE(projection.ExactlyEquals(c.projectionWritten ? c.projection : untouched));
}

// On a length of 100, x = 96 is within 5 percent of the end, so the distance goes to the end
// point: offsets 4 and 3 give 5. x = 5 is exactly at the limit and still projects, with distance
// 4. Points beyond an end snap to it.
INSTANTIATE_TEST_SUITE_P(Cases, NearestPointOnSegment,
                         ::testing::Values(NearestCase{{96, 3}, false, true, 5.f, false, {}},
                                           NearestCase{{4, 3}, true, false, 5.f, false, {}},
                                           NearestCase{{50, 3}, false, false, 3.f, true, {50, 0}},
                                           NearestCase{{5, 4}, false, false, 4.f, true, {5, 0}},
                                           NearestCase{{-10, 0}, true, false, 10.f, false, {}},
                                           NearestCase{{130, 0}, false, true, 30.f, false, {}}));

// Convex means that all corners turn the same way, whichever way that is, so both windings of the
// square pass. Two points pass too, as they have no corner to disagree.
TEST(MathUtilsConvexity, TrianglesAreConvexAnLShapeIsNot) {
    EXPECT_TRUE(MathUtils::IsConvexShape(std::vector<Vector2>{{0, 0}, {5, 1}, {2, 7}}));
    EXPECT_TRUE(MathUtils::IsConvexShape(std::vector<Vector2>{{0, 0}, {5, 1}}));
    EXPECT_TRUE(MathUtils::IsConvexShape(kUnitSquare));
    std::vector<Vector2> clockwise(kUnitSquare.rbegin(), kUnitSquare.rend());
    EXPECT_TRUE(MathUtils::IsConvexShape(clockwise));
    EXPECT_FALSE(
        MathUtils::IsConvexShape(std::vector<Vector2>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}));
    // A straight corner counts as not positive: mixed with turning corners it breaks convexity.
    EXPECT_FALSE(MathUtils::IsConvexShape(std::vector<Vector2>{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}));
}

// Only a single crossing point counts, and hit is written only on success. That is why the
// sentinel is set again before the failing calls and checked after each of them.
TEST(MathUtilsIntersection, EndsAreInclusiveParallelNeverIntersects) {
    Vector2 hit{-1, -1};
    EXPECT_TRUE(MathUtils::SegmentIntersects({0, 0}, {2, 2}, {0, 2}, {2, 0}, hit));
    EXPECT_TRUE(hit.ExactlyEquals({1, 1}));
    // Touching at an end point.
    EXPECT_TRUE(MathUtils::SegmentIntersects({0, 0}, {1, 0}, {1, 0}, {1, 5}, hit));
    EXPECT_TRUE(hit.ExactlyEquals({1, 0}));
    // Parallel and overlapping: no intersection, output untouched.
    hit = {-1, -1};
    EXPECT_FALSE(MathUtils::SegmentIntersects({0, 0}, {2, 0}, {1, 0}, {3, 0}, hit));
    EXPECT_TRUE(hit.ExactlyEquals({-1, -1}));
    // The lines cross beyond the segments.
    EXPECT_FALSE(MathUtils::SegmentIntersects({0, 0}, {1, 0}, {2, -1}, {2, 1}, hit));
    EXPECT_TRUE(hit.ExactlyEquals({-1, -1}));
}

}  // namespace
