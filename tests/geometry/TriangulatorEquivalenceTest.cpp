// The grid-indexed ear test must reproduce the straightforward whole-ring scan bit for bit: same
// attempts, same give-ups, same index arrays, on any input.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/types/Random.h"
#include "geometry/Triangulator.h"
#include "tests/geometry/TestPolygons.h"

namespace {

// One kind of outline. make draws the next polygon from the running random stream, and name serves
// as seed, failure label and gtest name, so it must be unique and a valid test name.
struct Family {
    const char* name;
    int polygons;
    std::function<std::vector<Vector2>(RandomSource&)> make;
};

class FastMatchesReference : public ::testing::TestWithParam<Family> {};

TEST_P(FastMatchesReference, OnEverySeededPolygon) {
    const Family& family = GetParam();
    // Seeding from the name gives each family its own stream, so adding or reordering families
    // leaves the others' polygons alone, while renaming one changes its polygons. Polygon k
    // depends on the draws before it, so reproducing it means replaying from 0.
    RandomSource rnd(0xC0FFEE ^ std::hash<std::string>{}(family.name));
    int gaveUp = 0;
    for (int k = 0; k < family.polygons; ++k) {
        std::vector<Vector2> pts = family.make(rnd);
        // Two objects, so neither run can lean on state left by the other.
        Triangulator fast(pts);
        Triangulator reference(pts);
        std::vector<int> expected = reference.TriangulateReference();
        std::vector<int> got = fast.Triangulate();
        ASSERT_EQ(got, expected) << family.name << " polygon " << k << " of " << pts.size() << " points";
        // A full triangulation of n points has n - 2 triangles, so 4 points give 6 indices and
        // fewer means the walk gave up. The size check comes first because size() is unsigned: for
        // one point, size() - 2 would wrap to a huge value.
        if (pts.size() >= 3 && expected.size() < 3 * (pts.size() - 2)) ++gaveUp;
    }
    RecordProperty("gave_up", gaveUp);
}

// high is exclusive: Size(r, 3, 300) gives 3 to 299.
auto Size(RandomSource& rnd, int low, int high) {
    return rnd.Range(low, high);
}

INSTANTIATE_TEST_SUITE_P(
    Families, FastMatchesReference,
    ::testing::Values(
        Family{"NoisyCircles", 1500,
               [](RandomSource& r) { return TestPolygons::NoisyCircle(Size(r, 3, 300), 10.f, 0.3f, r); }},
        Family{"Stars", 1500, [](RandomSource& r) { return TestPolygons::Star(Size(r, 3, 200), r); }},
        Family{"Lattice", 1500, [](RandomSource& r) { return TestPolygons::Lattice(Size(r, 4, 120), r); }},
        Family{"Repeats", 1500,
               [](RandomSource& r) {
                   return TestPolygons::WithRepeats(TestPolygons::NoisyCircle(Size(r, 3, 150), 1.f, 0.5f, r),
                                                    r);
               }},
        Family{"LatticeRepeats", 1000,
               [](RandomSource& r) {
                   return TestPolygons::WithRepeats(TestPolygons::Lattice(Size(r, 4, 80), r), r);
               }},
        Family{
            "StraightRuns", 300,
            [](RandomSource& r) { return TestPolygons::StraightRuns(Size(r, 20, 1500), Size(r, 1, 12), r); }},
        Family{"StraightRunRepeats", 300,
               [](RandomSource& r) {
                   return TestPolygons::WithRepeats(
                       TestPolygons::StraightRuns(Size(r, 20, 600), Size(r, 1, 6), r), r);
               }},
        Family{"Scatter", 1500, [](RandomSource& r) { return TestPolygons::Scatter(Size(r, 3, 120), r); }},
        Family{"Tangled", 1500, [](RandomSource& r) { return TestPolygons::Tangled(Size(r, 4, 200), r); }},
        Family{"Slivers", 2000, [](RandomSource& r) { return TestPolygons::Slivers(Size(r, 4, 80), r); }},
        Family{"SliverRepeats", 1000,
               [](RandomSource& r) {
                   return TestPolygons::WithRepeats(TestPolygons::Slivers(Size(r, 4, 60), r), r);
               }},
        Family{"FarFromOrigin", 1000,
               [](RandomSource& r) {
                   // Near 1e6 neighbouring floats are 0.0625 apart, so a star at most 2 units wide
                   // spans about 32 steps per axis and points can merge.
                   return TestPolygons::Transformed(TestPolygons::Star(Size(r, 3, 100), r),
                                                    r.Range(1e-3f, 1.f),
                                                    {r.Range(-1e6f, 1e6f), r.Range(-1e6f, 1e6f)});
               }},
        Family{"Tiny", 1000,
               [](RandomSource& r) {
                   // Products of two coordinates sink out of the normal float range: 1e-20 squared
                   // is about 1e-40, a subnormal, and 1e-25 squared becomes 0.
                   float scales[] = {1e-20f, 1e-22f, 1e-25f, 1e-38f, 1e-40f};
                   return TestPolygons::Transformed(TestPolygons::Star(Size(r, 3, 80), r),
                                                    scales[r.Range(0, 5)], {});
               }},
        Family{"Huge", 1000,
               [](RandomSource& r) {
                   // Here products grow instead: 1e17 squared still fits in a float, 1e30 squared
                   // overflows to infinity, yet the coordinates stay finite even at 1e37.
                   float scales[] = {1e10f, 1e17f, 1e18f, 2e18f, 1e19f, 1e30f, 1e37f};
                   return TestPolygons::Transformed(TestPolygons::Star(Size(r, 3, 80), r),
                                                    scales[r.Range(0, 7)], {});
               }},
        Family{"SpecialValues", 1500,
               [](RandomSource& r) {
                   return TestPolygons::WithSpecialValues(
                       TestPolygons::NoisyCircle(Size(r, 3, 120), 3.f, 0.4f, r), r);
               }},
        Family{"SpecialTangles", 1000,
               [](RandomSource& r) {
                   return TestPolygons::WithSpecialValues(TestPolygons::Scatter(Size(r, 3, 60), r), r);
               }},
        Family{
            "Large", 30,
            [](RandomSource& r) { return TestPolygons::NoisyCircle(Size(r, 1000, 2500), 50.f, 0.05f, r); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The background run uses the same clipper: its collected result equals the reference too.
TEST(FastMatchesReferenceInBackground, OnSeededPolygons) {
    RandomSource rnd(99);
    // One triangulator serves all 200 runs, so each run follows a collected one of another shape
    // and often another size.
    Triangulator t;
    for (int k = 0; k < 200; ++k) {
        std::vector<Vector2> pts =
            k % 2 ? TestPolygons::Tangled(rnd.Range(4, 150), rnd)
                  : TestPolygons::WithRepeats(TestPolygons::Lattice(rnd.Range(4, 80), rnd), rnd);
        t.TriangulateWithJob(pts);
        ASSERT_TRUE(t.UpdateJobStatus(true));
        ASSERT_EQ(t.indexes, Triangulator(pts).TriangulateReference()) << "polygon " << k;
    }
}

}  // namespace

// A point one float step past the grid's coordinate limit, next to a corner inside the limit,
// still counts as inside through rounding and must block the ear as the ring scan says.
TEST(FastMatchesReferenceAtTheGridLimit, APointJustBeyondTheLimitStillBlocks) {
    // Hex literals fix the exact bits: P is one float step above A in both x (d6 to d8) and y (d0
    // to d2).
    Vector2 A{0x1.bc16d6p+59f, 0x1.4a94dp+56f}, B{-0x1.a3d616p+59f, -0x1.2dd8d8p+59f};
    Vector2 C{0x1.8cbb8p+55f, -0x1.caecb6p+58f}, P{0x1.bc16d8p+59f, 0x1.4a94d2p+56f};
    // Checks the premise: if rounding did not put P inside, the comparisons below would no longer
    // exercise a blocked ear.
    ASSERT_TRUE(Triangulator::InsideTriangle(A, B, C, P));
    // The same closed outline in its four rotations, so the walk starts from each vertex once.
    for (const std::vector<Vector2>& pts :
         {std::vector<Vector2>{B, C, P, A}, std::vector<Vector2>{A, B, C, P},
          std::vector<Vector2>{P, A, B, C}, std::vector<Vector2>{C, P, A, B}}) {
        Triangulator fast(pts), reference(pts);
        EXPECT_EQ(fast.Triangulate(), reference.TriangulateReference());
    }
}

// The sliver's search box reaches one row above its corners, into the grid's last row, whose cells
// from there on are empty: the search reads four entries from the very end of the grid. Under the
// sanitizers this catches a grid without room for that read.
TEST(FastMatchesReferenceAtTheGridsEnd, ASearchStartingPastTheLastPointFindsNothing) {
    // The first three points form the sliver: at x = 3.375 the line from the first to the third
    // passes y = 3.75, and the middle point sits only 0.01 above it.
    std::vector<Vector2> pts{{3.25f, 7.f}, {3.375f, 3.76f}, {3.5f, 0.5f}, {0.25f, 9.25f}};
    Triangulator fast(pts), reference(pts);
    std::vector<int> expected = reference.TriangulateReference();
    // 3 * (4 - 2) = 6, so the outline is fully cut and the next line does not just compare two
    // early give-ups.
    EXPECT_EQ(expected.size(), 6u);
    EXPECT_EQ(fast.Triangulate(), expected);
}
