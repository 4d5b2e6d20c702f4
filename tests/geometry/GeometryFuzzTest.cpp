// Seeded random inputs, hostile ones included (NaN, infinities, extreme magnitudes, duplicates,
// empty and one-point lists, huge lists), against the triangulator, the containment tests and the
// area functions: no crash, no hang, no index out of range, and the invariants below. Each test
// stops at a time budget (TURF_FUZZ_SECONDS overrides it, TURF_FUZZ_SEED the seed), so CI time
// stays bounded; a failure prints the seed, the iteration and the input in hex floats.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/types/Random.h"
#include "geometry/EarClipper.h"
#include "geometry/MathUtils.h"
#include "geometry/MeshUtils.h"
#include "geometry/OutlineIndex.h"
#include "geometry/Triangulator.h"
#include "platform/log/Log.h"
#include "tests/geometry/TestPolygons.h"

namespace {

// A value in the environment replaces the budget of every test that asks, whatever its fallback;
// fractions such as 0.5 work.
double BudgetSeconds(double fallback) {
    const char* s = std::getenv("TURF_FUZZ_SECONDS");
    return s ? std::atof(s) : fallback;
}
// Base 0 lets strtoull take decimal as well as 0x-prefixed hex, so the decimal seed printed by a
// failure can be passed back as it is.
uint64_t Seed(uint64_t fallback) {
    const char* s = std::getenv("TURF_FUZZ_SEED");
    return s ? std::strtoull(s, nullptr, 0) : fallback;
}

// Fixes its end time on construction and compares against it on each call. The steady clock keeps
// the budget unaffected by changes of the system time.
class Deadline {
public:
    explicit Deadline(double seconds)
        : _end(std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                   std::chrono::duration<double>(seconds))) {}
    bool Passed() const { return std::chrono::steady_clock::now() >= _end; }

private:
    std::chrono::steady_clock::time_point _end;
};

// Writes the points as brace initialisers that can be pasted into a test. %a prints the exact bits
// of a finite float, which matters because a last-digit difference can change which ear is
// clipped. Two of the longest floats take about 40 characters, within the buffer.
std::string Dump(const std::vector<Vector2>& pts) {
    std::ostringstream out;
    char buf[64];
    for (Vector2 p : pts) {
        std::snprintf(buf, sizeof buf, "{%af, %af}, ", p.x, p.y);
        out << buf;
    }
    return out.str();
}

// The console stays quiet while bad input is logged by the thousand.
class QuietLog {
public:
    // Tied to scope, so the console comes back even when a fatal assertion returns from the test
    // early. The destructor switches it on without regard to its earlier state.
    QuietLog() { Log::SetConsoleEnabled(false); }
    ~QuietLog() { Log::SetConsoleEnabled(true); }
};

// A quarter of the draws are special values, a quarter spread over the whole exponent range, and
// the remaining half are ordinary numbers within 10 of zero, so that hostile values meet normal
// ones.
float AnyFloat(RandomSource& rnd) {
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::max(),
                              -std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::min(),
                              -0.f,
                              0.f,
                              1e19f,
                              -1e18f};
    switch (rnd.Range(0, 4)) {
        case 0:
            // The bound must equal the number of entries in specials: 11 gives the indices 0 to
            // 10.
            return specials[rnd.Range(0, 11)];
        case 1:
            // The exponents run from -149 to 127, from the smallest denormal up to just below the
            // float limit.
            return std::ldexp(rnd.Range(-1.f, 1.f), rnd.Range(-149, 128));
        default:
            return rnd.Range(-10.f, 10.f);
    }
}

// Picks a size and then one of nine equally likely kinds; 7 and 8 both fall to the default, the
// noisy circle with repeated points. One outline in eight may have up to 399 points, the others
// stay below 40 so that many iterations fit into the budget. Sizes of 0, 1 and 2 can come from the
// first two kinds.
std::vector<Vector2> RandomOutline(RandomSource& rnd) {
    int n = rnd.Range(0, 8) == 0 ? rnd.Range(0, 400) : rnd.Range(0, 40);
    std::vector<Vector2> pts;
    switch (rnd.Range(0, 9)) {
        case 0:
            for (int i = 0; i < n; ++i) pts.push_back({AnyFloat(rnd), AnyFloat(rnd)});
            break;
        case 1:
            pts = TestPolygons::Scatter(n, rnd);
            break;
        case 2:
            // This kind and the ones below raise n to a minimum of their own, so the generators
            // are not asked for fewer points than that.
            pts = TestPolygons::Lattice(std::max(n, 4), rnd);
            break;
        case 3:
            pts = TestPolygons::Slivers(std::max(n, 4), rnd);
            break;
        case 4:
            pts = TestPolygons::Tangled(std::max(n, 4), rnd);
            break;
        case 5:
            pts = TestPolygons::WithSpecialValues(TestPolygons::Star(std::max(n, 1), rnd), rnd);
            break;
        case 6:
            pts = TestPolygons::Transformed(TestPolygons::Star(std::max(n, 1), rnd), AnyFloat(rnd),
                                            {AnyFloat(rnd), AnyFloat(rnd)});
            break;
        default:
            pts = TestPolygons::WithRepeats(TestPolygons::NoisyCircle(std::max(n, 3), 2.f, 0.5f, rnd), rnd);
    }
    // A quarter of the non-empty outlines, of whatever kind, get one to three points overwritten.
    // The same point may be hit twice.
    if (rnd.Range(0, 4) == 0 && !pts.empty())
        for (int k = rnd.Range(1, 4); k > 0; --k)
            pts[rnd.Range(0, static_cast<int>(pts.size()))] = {AnyFloat(rnd), AnyFloat(rnd)};
    return pts;
}

// What every triangulation must satisfy, whatever the input.
::testing::AssertionResult WellFormed(const std::vector<Vector2>& pts, const std::vector<int>& tris) {
    size_t n = pts.size();
    // Too few points for a triangle still give three indices per point, all 0: two points give six
    // zeros, an empty outline gives an empty list.
    if (n < 3) {
        if (tris.size() != 3 * n) return ::testing::AssertionFailure() << "expected 3·n zeros";
        for (int i : tris)
            if (i != 0) return ::testing::AssertionFailure() << "expected 3·n zeros";
        return ::testing::AssertionSuccess();
    }
    // Clipping n points down to the last triangle yields n - 2 of them, so 5 points allow at most
    // 9 indices. Fewer are accepted here because a tangled or non-finite outline may run out of
    // ears.
    if (tris.size() % 3 != 0 || tris.size() > 3 * (n - 2))
        return ::testing::AssertionFailure() << "bad index count " << tris.size();
    // Holds the middle index of each triangle, the corner that the clip removed. The other two
    // corners remain in the outline and may turn up again in later triangles.
    std::set<int> clipped;
    for (size_t k = 0; k < tris.size(); k += 3) {
        int a = tris[k], b = tris[k + 1], c = tris[k + 2];
        for (int i : {a, b, c})
            if (i < 0 || i >= static_cast<int>(n))
                return ::testing::AssertionFailure() << "index " << i << " out of range";
        if (a == b || b == c || a == c) return ::testing::AssertionFailure() << "repeated corner";
        // Emitted as V[w], V[v], V[u] of an ear that turned left: clockwise, never NaN.
        if (!EarClipper::IsLeftTurn(pts[c], pts[b], pts[a]))
            return ::testing::AssertionFailure() << "triangle " << k / 3 << " is not a clockwise ear";
        // Each corner is clipped once at most.
        if (!clipped.insert(b).second)
            return ::testing::AssertionFailure() << "corner " << b << " clipped twice";
    }
    return ::testing::AssertionSuccess();
}

// Runs each outline through Triangulate, then through TriangulateReference if it is small enough,
// and now and then through the background job. The index lists must be equal element by element,
// so a different but equally valid triangulation fails too.
TEST(GeometryFuzz, RandomOutlinesNeverBreakTheTriangulator) {
    QuietLog quiet;
    uint64_t seed = Seed(0x7261696E);
    RandomSource rnd(seed);
    Deadline deadline(BudgetSeconds(2.0));
    // Kept across iterations on purpose: each job starts on an object that still holds the result
    // of an earlier outline, so leftovers would show as a mismatch.
    Triangulator background;
    int iterations = 0;
    for (; iterations < 2000000 && !deadline.Passed(); ++iterations) {
        std::vector<Vector2> pts = RandomOutline(rnd);
        Triangulator t(pts);
        std::vector<int> tris = t.Triangulate();
        ASSERT_TRUE(WellFormed(pts, tris))
            << "seed " << seed << " iteration " << iterations << ": " << Dump(pts);
        // The cap bounds what the second run costs; larger outlines are checked by WellFormed
        // alone.
        if (pts.size() <= 200) {
            ASSERT_EQ(tris, t.TriangulateReference())
                << "seed " << seed << " iteration " << iterations << ": " << Dump(pts);
        }
        // Only one outline in 64 takes the job route, which keeps most of the time budget for the
        // direct calls.
        if (iterations % 64 == 0) {
            background.TriangulateWithJob(pts);
            // Called right after the start, so with true it has to see the job through and report
            // it finished in this one call.
            ASSERT_TRUE(background.UpdateJobStatus(true));
            // The two routes differ below three points: the job leaves indexes empty where
            // Triangulate returns zeros.
            ASSERT_EQ(background.indexes, pts.size() < 3 ? std::vector<int>{} : tris)
                << "seed " << seed << " iteration " << iterations << ": " << Dump(pts);
        }
    }
    RecordProperty("iterations", iterations);
    // Without a lower limit, a budget that ran out at once would pass without testing anything.
    EXPECT_GT(iterations, 100);
}

// Holds the containment functions against each other and the area and path functions against
// bounds that any input must meet. The plain IsPointInside is the yardstick for OutlineIndex and
// for both forms of IsPointInsideSkipEdges.
TEST(GeometryFuzz, ContainmentAndAreasOnRandomInput) {
    QuietLog quiet;
    uint64_t seed = Seed(0x6172656E);
    RandomSource rnd(seed);
    Deadline deadline(BudgetSeconds(1.0));
    int iterations = 0;
    for (; iterations < 2000000 && !deadline.Passed(); ++iterations) {
        std::vector<Vector2> polygon = RandomOutline(rnd);
        std::vector<Vector2> probes;
        // Up to five probes. About half are corners of the polygon itself, where comparisons meet
        // equal values; an empty polygon has none to offer, so all its probes are random.
        for (int k = rnd.Range(0, 6); k > 0; --k)
            probes.push_back(rnd.Range(0, 2) == 0 || polygon.empty()
                                 ? Vector2{AnyFloat(rnd), AnyFloat(rnd)}
                                 : polygon[rnd.Range(0, static_cast<int>(polygon.size()))]);
        bool skipEdges = rnd.Range(0, 2) == 1;
        // Starts true, so for an empty probe list the list form is expected to return true.
        bool all = true;
        float maxX = -std::numeric_limits<float>::infinity();
        bool finite = true;
        // The crossing formula rounds on the scale of the largest coordinate (and overflows near
        // the float limit, where anything goes).
        float largest = 0.f;
        for (Vector2 p : polygon) {
            // A NaN x leaves maxX as it was, since comparisons with NaN are false. The same point
            // clears finite below, so the check that relies on maxX is then skipped.
            maxX = std::max(maxX, p.x);
            largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
            finite = finite && std::fabs(p.x) <= 1e18f && std::fabs(p.y) <= 1e18f;
        }
        OutlineIndex index;
        index.Build(polygon);
        for (size_t k = 0; k < probes.size(); ++k) {
            // z is random, even NaN, and must have no influence: the index further down sees only
            // x and y and has to agree.
            Vector3 probe{probes[k].x, probes[k].y, AnyFloat(rnd)};
            bool inside = MeshUtils::IsPointInside(probe, polygon);
            ASSERT_EQ(inside, MeshUtils::IsPointInside(probe, polygon)) << "not repeatable";
            ASSERT_EQ(index.Contains(probes[k]), inside)
                << "banded test, probe " << probe.x << "," << probe.y << " in " << Dump(polygon);
            if (std::isnan(probe.x) || std::isnan(probe.y) || polygon.empty()) {
                ASSERT_FALSE(inside) << "probe " << probe.x << "," << probe.y << " in " << Dump(polygon);
            }
            // Nothing to the right of the whole outline is inside.
            if (finite && probe.x > maxX + largest * 1e-5f + 1e-30f) {
                ASSERT_FALSE(inside) << "probe " << probe.x << "," << probe.y << " in " << Dump(polygon);
            }
            // For a single point the flag must make no difference; skipping applies to the list
            // form alone.
            ASSERT_EQ(MeshUtils::IsPointInsideSkipEdges(probe, polygon, skipEdges), inside);
            // With skipEdges set, a list of three or more leaves out its first and last probe: of
            // five probes, 1 to 3 count. Shorter lists are tested in full.
            bool skipped = skipEdges && probes.size() >= 3 && (k == 0 || k + 1 == probes.size());
            if (!skipped) all = all && inside;
        }
        ASSERT_EQ(MeshUtils::IsPointInsideSkipEdges(probes, polygon, skipEdges), all);

        float surface = MathUtils::GetPolygonSurface(polygon);
        // Holds for outlines with NaN, infinite or overflowing coordinates too, so callers may
        // rely on a finite area that is not negative.
        ASSERT_TRUE(std::isfinite(surface) && surface >= 0.f) << Dump(polygon);

        std::vector<Vector3> vertices(polygon.begin(), polygon.end());
        std::vector<int> triangles;
        // Deliberately careless indices: they run from -2 to one past the vertex count, and the
        // length need not be a multiple of three.
        for (int k = rnd.Range(0, 30); k > 0; --k)
            triangles.push_back(rnd.Range(-2, static_cast<int>(polygon.size()) + 2));
        float meshArea = MeshUtils::GetMeshArea(vertices, triangles);
        ASSERT_TRUE(std::isfinite(meshArea) && meshArea >= 0.f);

        std::vector<Vector2> path = polygon;
        // Thinning may only remove points, whatever the threshold, which can be NaN or infinite
        // here.
        MathUtils::RemoveClosePointsInPath(path, std::fabs(AnyFloat(rnd)), rnd.Range(0, 2) == 1);
        ASSERT_LE(path.size(), polygon.size());
        bool isFirst, isSecond;
        Vector2 projection;
        if (polygon.size() >= 3) {
            // A degenerate or non-finite segment may give either end or neither, but must not
            // claim both ends at once.
            MathUtils::NearestPointOnSegment(polygon[0], polygon[1], polygon[2], isFirst, isSecond,
                                             projection);
            ASSERT_FALSE(isFirst && isSecond);
            // The results of this call and the next are ignored: on such input the only demand is
            // that they return.
            MathUtils::IsConvexShape(polygon);
            Vector2 hit;
            MathUtils::SegmentIntersects(polygon[0], polygon[1], polygon[2], polygon[polygon.size() - 1],
                                         hit);
        }
    }
    RecordProperty("iterations", iterations);
    EXPECT_GT(iterations, 100);
}

// Simple outlines triangulate completely, and their triangles add up to the outline's area.
TEST(GeometryFuzz, SimpleOutlinesTriangulateToTheirArea) {
    uint64_t seed = Seed(0x73696D70);
    RandomSource rnd(seed);
    Deadline deadline(BudgetSeconds(0.5));
    int iterations = 0;
    for (; iterations < 100000 && !deadline.Passed(); ++iterations) {
        int n = rnd.Range(3, 600);
        // Odd iterations take a noisy circle with varying radius and a shift along x, even ones a
        // star.
        std::vector<Vector2> pts = iterations % 2
                                       ? TestPolygons::NoisyCircle(n, rnd.Range(0.1f, 100.f), 0.3f, rnd,
                                                                   {rnd.Range(-50.f, 50.f), 0.f})
                                       : TestPolygons::Star(n, rnd);
        std::vector<int> tris = Triangulator(pts).Triangulate();
        ASSERT_EQ(tris.size(), 3u * (n - 2))
            << "seed " << seed << " iteration " << iterations << ": " << Dump(pts);
        std::vector<Vector3> vertices(pts.begin(), pts.end());
        float polygon = MathUtils::GetPolygonSurface(pts);
        // The tolerance is relative, one part in ten thousand, because the radius of the circles
        // varies from 0.1 to 100.
        ASSERT_NEAR(MeshUtils::GetMeshArea(vertices, tris), polygon, polygon * 1e-4f);
    }
    // The limit is low since a single outline can have 599 points and the budget is half a second.
    EXPECT_GT(iterations, 10);
}

// There is no deadline here: the sizes are fixed, and an algorithm that slows down badly on long
// lists shows as a test that takes far too long.
TEST(GeometryFuzz, HugeListsFinishWithSoundResults) {
    QuietLog quiet;
    RandomSource rnd(5);
    std::vector<Vector2> circle = TestPolygons::NoisyCircle(200000, 100.f, 0.05f, rnd);
    std::vector<int> tris = Triangulator(circle).Triangulate();
    EXPECT_EQ(tris.size(), 3u * (circle.size() - 2));
    EXPECT_TRUE(WellFormed(circle, tris));
    std::vector<Vector3> vertices(circle.begin(), circle.end());
    float area = MathUtils::GetPolygonSurface(circle);
    EXPECT_NEAR(MeshUtils::GetMeshArea(vertices, tris), area, area * 1e-4f);
    EXPECT_TRUE(MeshUtils::IsPointInside({0, 0, 0}, circle));
    // x = 200 lies well outside a circle of radius 100 with 5 percent noise.
    EXPECT_FALSE(MeshUtils::IsPointInside({200, 0, 0}, circle));

    std::vector<std::vector<Vector2>> hostile;
    // Four ways to leave the clipper without good ears: all points NaN, one point repeated, a
    // straight line that only rounding bends, and the circle with every second y infinite.
    hostile.emplace_back(100000, Vector2{std::numeric_limits<float>::quiet_NaN(), 0});
    hostile.emplace_back(100000, Vector2{1, 2});
    hostile.emplace_back();
    for (int i = 0; i < 100000; ++i) hostile.back().push_back({i * 0.001f, i * 0.002f});
    hostile.push_back(circle);
    for (size_t i = 0; i < hostile.back().size(); i += 2)
        hostile.back()[i].y = std::numeric_limits<float>::infinity();
    for (const std::vector<Vector2>& pts : hostile) {
        std::vector<int> result = Triangulator(pts).Triangulate();
        EXPECT_TRUE(WellFormed(pts, result));
        EXPECT_TRUE(std::isfinite(MathUtils::GetPolygonSurface(pts)));
        // Only has to return; there is no meaningful answer for these outlines.
        MeshUtils::IsPointInside({0.5f, 0.5f, 0}, pts);
    }
    Triangulator background;
    background.TriangulateWithJob(hostile[0]);
    EXPECT_TRUE(background.UpdateJobStatus(true));
    // No corner with a NaN coordinate passes as a left turn, so the job must finish with no
    // triangles instead of failing.
    EXPECT_TRUE(background.indexes.empty());
}

}  // namespace
