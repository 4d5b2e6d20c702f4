/*
 * Checks the MeshUtils functions that work on plain arrays: whether points lie within an outline,
 * the area of a triangle list and the reversal of normals. Containment is pinned down on the
 * boundary, where a shape must give one fixed answer whatever its winding. The area and reversal
 * tests pass vertices and indices directly, so they can include broken indices without building a
 * Mesh.
 */
#include "geometry/MeshUtils.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/log/Log.h"

namespace {

const std::vector<Vector2> kUnitSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

struct ContainmentCase {
    const char* name;
    Vector3 point;
    bool inside;
};

class UnitSquareContainment : public ::testing::TestWithParam<ContainmentCase> {};

// Left and bottom sides belong to the square, right and top sides do not. Squares laid side by
// side therefore never both claim a point on their common side: (1, 0.5) is outside this one and
// would be inside its right-hand neighbour.
TEST_P(UnitSquareContainment, FollowsTheHalfOpenRule) {
    const ContainmentCase& c = GetParam();
    EXPECT_EQ(MeshUtils::IsPointInside(c.point, kUnitSquare), c.inside);
    std::vector<Vector2> clockwise(kUnitSquare.rbegin(), kUnitSquare.rend());
    EXPECT_EQ(MeshUtils::IsPointInside(c.point, clockwise), c.inside) << "winding must not matter";
}

// The NaN case must come out as outside rather than depend on how a failed comparison happens to
// fall.
INSTANTIATE_TEST_SUITE_P(Boundary, UnitSquareContainment,
                         ::testing::Values(ContainmentCase{"Centre", {0.5f, 0.5f, 0}, true},
                                           ContainmentCase{"RightEdge", {1, 0.5f, 0}, false},
                                           ContainmentCase{"LeftEdge", {0, 0.5f, 0}, true},
                                           ContainmentCase{"TopEdge", {0.5f, 1, 0}, false},
                                           ContainmentCase{"BottomEdge", {0.5f, 0, 0}, true},
                                           ContainmentCase{"DepthIgnored", {0.5f, 0.5f, -40}, true},
                                           ContainmentCase{"Outside", {1.5f, 0.5f, 0}, false},
                                           ContainmentCase{"NaN", {NAN, 0.5f, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// On the line y = 2 the outline is crossed at x = 0, 1, 2 and 3, so 0.5 and 2.5 fall in the two
// arms and 1.5 in the notch between them. An outline without points contains nothing.
TEST(MeshUtilsContainment, ConcaveNotchIsOutside) {
    std::vector<Vector2> u = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    EXPECT_TRUE(MeshUtils::IsPointInside({0.5f, 2, 0}, u));
    EXPECT_FALSE(MeshUtils::IsPointInside({1.5f, 2, 0}, u));
    EXPECT_TRUE(MeshUtils::IsPointInside({2.5f, 2, 0}, u));
    EXPECT_FALSE(MeshUtils::IsPointInside({0.5f, 0.5f, 0}, std::vector<Vector2>{}));
}

TEST(MeshUtilsSkipEdges, SkipsOnlyTheEndsOfPathsOfThreeOrMore) {
    // Two ends outside, the middle inside.
    std::vector<Vector2> path = {{-1, 0.5f}, {0.5f, 0.5f}, {2, 0.5f}};
    // Skipping the ends leaves (0.5, 0.5) alone to be tested. Without skipping, (-1, 0.5) already
    // fails.
    EXPECT_TRUE(MeshUtils::IsPointInsideSkipEdges(path, kUnitSquare, true));
    EXPECT_FALSE(MeshUtils::IsPointInsideSkipEdges(path, kUnitSquare, false));
    // With two points nothing is skipped.
    std::vector<Vector2> two = {{0.5f, 0.5f}, {2, 0.5f}};
    EXPECT_FALSE(MeshUtils::IsPointInsideSkipEdges(two, kUnitSquare, true));
    // One outside point in the middle is enough to fail.
    std::vector<Vector2> four = {{-1, 0}, {0.5f, 0.5f}, {5, 5}, {-1, 0}};
    EXPECT_FALSE(MeshUtils::IsPointInsideSkipEdges(four, kUnitSquare, true));
    // No point lies outside, so an empty path counts as inside.
    EXPECT_TRUE(MeshUtils::IsPointInsideSkipEdges(std::vector<Vector2>{}, kUnitSquare, false));
}

// A single point has no ends to leave out, so the flag changes nothing here.
TEST(MeshUtilsSkipEdges, OnePointFormSkipsNothing) {
    EXPECT_TRUE(MeshUtils::IsPointInsideSkipEdges(Vector3{0.5f, 0.5f, 0}, kUnitSquare, true));
    EXPECT_FALSE(MeshUtils::IsPointInsideSkipEdges(Vector3{2, 0.5f, 0}, kUnitSquare, true));
}

TEST(MeshUtilsArea, CountsEveryTriangleWhateverItsWinding) {
    std::vector<Vector3> quad = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}};
    // The two triangles run opposite ways, with an area of 3 each. Adding signed areas would give
    // 0 instead of 6.
    std::vector<int> oppositeWindings = {0, 1, 2, 0, 3, 2};
    EXPECT_FLOAT_EQ(MeshUtils::GetMeshArea(quad, oppositeWindings), 6.f);
    // Tilted out of the plane: the three-dimensional area.
    std::vector<Vector3> tilted = {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}};
    // The cross product of the two sides is (0, -1, 1), of length sqrt(2). Seen flat from the
    // front, the triangle would measure just 0.5.
    EXPECT_FLOAT_EQ(MeshUtils::GetMeshArea(tilted, std::vector<int>{0, 1, 2}), 0.5f * std::sqrt(2.f));
    EXPECT_FLOAT_EQ(MeshUtils::GetMeshArea(quad, std::vector<int>{}), 0.f);
}

TEST(MeshUtilsArea, TrianglesNamingMissingVerticesAreLeftOutWithAWarning) {
    LogCapture log;
    std::vector<Vector3> quad = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}};
    // Triangles 0,1,2 and 0,2,3 are sound and add 3 each. Those with 7 and -1 are left out and
    // make up the 2 in the message. The lone index at the end forms no triangle and is not counted
    // there.
    std::vector<int> triangles = {0, 1, 2, 0, 2, 7, -1, 0, 1, 0, 2, 3, 1};
    EXPECT_FLOAT_EQ(MeshUtils::GetMeshArea(quad, triangles), 6.f);
    EXPECT_EQ(log.CountContaining("missing vertex left out : 2"), 1);
}

TEST(MeshUtilsReverseNormals, NegatesNormalsAndSwapsTheFirstTwoIndices) {
    std::vector<Vector3> normals = {{0, 0, -1}, {0, 1, 0}};
    std::vector<std::vector<int>> subMeshes = {{0, 1, 2, 3, 4, 5}, {6, 7, 8}};
    // Both lists are changed in place. The swap is made within each group of three, so 0,1,2,3,4,5
    // becomes 1,0,2,4,3,5, and each sub-mesh is handled by itself.
    MeshUtils::ReverseNormals(normals, subMeshes);
    EXPECT_EQ(normals[0].z, 1.f);
    EXPECT_EQ(normals[1].y, -1.f);
    EXPECT_EQ(subMeshes[0], (std::vector<int>{1, 0, 2, 4, 3, 5}));
    EXPECT_EQ(subMeshes[1], (std::vector<int>{7, 6, 8}));
}

}  // namespace
