#include "geometry/OutlineIndex.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/types/Random.h"
#include "geometry/MeshUtils.h"
#include "territory/ZoneOutline.h"
#include "tests/geometry/TestPolygons.h"

namespace {

std::string Where(Vector2 p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// Probes where the banded test could go wrong: every vertex, every edge's midpoint, points a hair
// either side of both, a row along each vertex's y (band edges fall on these), and scattered ones
// in and beyond the outline's box.
std::vector<Vector2> Probes(const std::vector<Vector2>& outline, RandomSource& rnd) {
    std::vector<Vector2> out;
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (size_t i = 0; i < outline.size(); ++i) {
        Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        lo = Vector2::Min(lo, a);
        hi = Vector2::Max(hi, a);
        Vector2 mid = (a + b) * 0.5f;
        float eps = 1e-4f * (std::fabs(a.x) + std::fabs(a.y) + 1.f);
        for (Vector2 p : {a, mid})
            for (Vector2 d : {Vector2{0.f, 0.f}, Vector2{eps, 0.f}, Vector2{-eps, 0.f}, Vector2{0.f, eps},
                              Vector2{0.f, -eps}})
                out.push_back(p + d);
    }
    Vector2 size = hi - lo;
    for (size_t i = 0; i < outline.size(); i += 7)
        for (int k = 0; k < 5; ++k) out.push_back({lo.x + size.x * rnd.Range(-0.1f, 1.1f), outline[i].y});
    for (int k = 0; k < 400; ++k)
        out.push_back({lo.x + size.x * rnd.Range(-0.2f, 1.2f), lo.y + size.y * rnd.Range(-0.2f, 1.2f)});
    return out;
}

void ExpectSameAsLinearWalk(const std::vector<Vector2>& outline, const std::vector<Vector2>& probes,
                            const std::string& what) {
    OutlineIndex index;
    index.Build(outline);
    int inside = 0;
    for (Vector2 p : probes) {
        bool expected = MeshUtils::IsPointInside({p.x, p.y, 0.f}, outline);
        ASSERT_EQ(index.Contains(p), expected) << what << ": probe " << Where(p) << " of " << outline.size();
        inside += expected;
    }
    // Both answers must be well represented, or the comparison proves little.
    EXPECT_GT(inside, 0) << what;
    EXPECT_LT(inside, static_cast<int>(probes.size())) << what;
}

TEST(OutlineIndexTest, AnswersAsTheLinearWalkOnEveryKindOfOutline) {
    RandomSource rnd(0x0b11);
    for (int round = 0; round < 20; ++round) {
        int n = rnd.Range(3, 2000);
        float scale = std::vector<float>{1.f, 150.f, 3000.f}[static_cast<size_t>(round % 3)];
        Vector2 offset{rnd.Range(-500.f, 500.f), rnd.Range(-500.f, 500.f)};
        const std::pair<const char*, std::vector<Vector2>> outlines[] = {
            {"noisy circle", TestPolygons::NoisyCircle(n, 1.f, 0.2f, rnd)},
            {"star", TestPolygons::Star(n, rnd)},
            {"lattice", TestPolygons::Lattice(std::max(n, 8), rnd)},
            {"straight runs", TestPolygons::StraightRuns(std::max(n, 8), 3, rnd)},
            {"scatter", TestPolygons::Scatter(std::max(n / 10, 3), rnd)},
            {"tangled", TestPolygons::Tangled(std::max(n, 8), rnd)},
            {"repeats", TestPolygons::WithRepeats(TestPolygons::NoisyCircle(n, 1.f, 0.1f, rnd), rnd)},
            {"slivers", TestPolygons::Slivers(n, rnd)},
        };
        for (const auto& [what, shape] : outlines) {
            auto outline = TestPolygons::Transformed(shape, scale, offset);
            ExpectSameAsLinearWalk(outline, Probes(outline, rnd),
                                   std::string(what) + " round " + std::to_string(round));
        }
    }
}

TEST(OutlineIndexTest, DegenerateAndNonFiniteOutlines) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::vector<std::vector<Vector2>> outlines = {
        {},
        {{1.f, 1.f}},
        {{0.f, 0.f}, {4.f, 0.f}},
        {{0.f, 2.f}, {3.f, 2.f}, {6.f, 2.f}},  // flat: no edge spans a line
        {{0.f, 0.f}, {4.f, 0.f}, {4.f, nan}, {0.f, 4.f}},
        {{0.f, 0.f}, {inf, 1.f}, {4.f, 4.f}, {0.f, 4.f}},
        {{0.f, -inf}, {4.f, 0.f}, {4.f, 4.f}, {0.f, inf}},
        {{0.f, -3e38f}, {4.f, 0.f}, {4.f, 3e38f}, {0.f, 4.f}},  // a height beyond the float range
        // An edge running off to infinity still counts, at its finite end's x, for every y it spans.
        {{-3.f, -1e11f}, {-1e19f, inf}, {5.f, 2.f}},
    };
    const std::vector<Vector2> probes = {
        {1.f, 1.f}, {2.f, 2.f},  {0.f, 0.f}, {4.f, 4.f},   {-1.f, 2.f},   {2.f, nan},     {nan, 2.f},
        {2.f, inf}, {2.f, -inf}, {inf, 2.f}, {2.f, 3e38f}, {2.f, -1e38f}, {-4.f, 1e-38f}, {-4.f, 1e30f}};
    for (size_t k = 0; k < outlines.size(); ++k) {
        OutlineIndex index;
        index.Build(outlines[k]);
        for (Vector2 p : probes)
            EXPECT_EQ(index.Contains(p), MeshUtils::IsPointInside({p.x, p.y, 0.f}, outlines[k]))
                << "outline " << k << " probe " << Where(p);
    }
}

// A crossing is never to the right of both ends of its edge: subnormal heights round the product
// up to several times its value, and huge ones overflow it to infinity.
TEST(OutlineIndexTest, NothingRightOfTheOutlineIsInside) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    const std::vector<std::pair<std::vector<Vector2>, Vector2>> cases = {
        {{{2.9297142f, 0.f}, {-2.0449834f, tiny}, {0.f, -2.f}}, {2.9467106f, -0.f}},
        {{{2.9297142f, 0.f}, {-2.0449834f, tiny}, {0.f, -2.f}}, {2.94f, 0.f}},
        {{{0.f, -3e38f}, {4.f, 0.f}, {4.f, 3e38f}, {0.f, 4.f}}, {5.f, -1e38f}},
        {{{0.f, -3e38f}, {4.f, 0.f}, {4.f, 3e38f}, {0.f, 4.f}}, {4.5f, 2e38f}},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        const auto& [outline, probe] = cases[k];
        OutlineIndex index;
        index.Build(outline);
        EXPECT_FALSE(MeshUtils::IsPointInside({probe.x, probe.y, 0.f}, outline)) << "case " << k;
        EXPECT_FALSE(index.Contains(probe)) << "case " << k;
    }
}

// The index is kept with the points and must follow every change, also one that keeps the size
// (and so, likely, the storage).
TEST(OutlineIndexTest, ZoneOutlineFollowsEveryChange) {
    const std::vector<Vector2> left = {{0.f, 0.f}, {2.f, 0.f}, {2.f, 2.f}, {0.f, 2.f}};
    const std::vector<Vector2> right = {{10.f, 0.f}, {12.f, 0.f}, {12.f, 2.f}, {10.f, 2.f}};
    const Vector2 inLeft{1.f, 1.f}, inRight{11.f, 1.f};
    ZoneOutline outline;
    EXPECT_FALSE(outline.Contains(inLeft));
    outline = left;
    EXPECT_TRUE(outline.Contains(inLeft));
    outline = right;
    EXPECT_FALSE(outline.Contains(inLeft));
    EXPECT_TRUE(outline.Contains(inRight));
    outline.assign(left.begin(), left.end());
    EXPECT_TRUE(outline.Contains(inLeft));
    EXPECT_FALSE(outline.Contains(inRight));
    outline.clear();
    EXPECT_FALSE(outline.Contains(inLeft));
    for (Vector2 p : right) outline.push_back(p);
    EXPECT_TRUE(outline.Contains(inRight));
    EXPECT_TRUE(outline == right);
    ZoneOutline copy = outline;
    copy = left;
    EXPECT_TRUE(outline.Contains(inRight)) << "a copy's change leaves the original as it was";
    EXPECT_TRUE(copy.Contains(inLeft));
}

}  // namespace
