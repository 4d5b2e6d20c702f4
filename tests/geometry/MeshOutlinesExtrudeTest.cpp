/*
 * Checks that an outline is extruded into a prism: a front cap, a back cap and a wall of two
 * triangles along each side. One small case fixes the exact index order. Larger outlines go
 * through a shared helper that tests the geometry itself, with faces pointing outwards and a
 * surface without gaps, in both windings. The remaining tests cover distances on the wrong side of
 * zero, non-finite input and outlines that yield no caps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

#include "geometry/ExtrudeSprite.h"
#include "geometry/MeshUtils.h"
#include "geometry/Triangulator.h"
#include "platform/log/Log.h"

namespace {

// The same depths as the component's defaults, which a test below checks.
constexpr float kFront = -0.249f;
constexpr float kBack = 0.249f;

// Every face's normal must point out of the prism: just outside the face is outside the solid,
// just behind it inside. And the surface must be closed: each edge used once in each direction.
void ExpectClosedAndFacingOut(const Mesh& mesh, const std::vector<Vector2>& outline, float front,
                              float back) {
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    // IsPointInside ignores z, so the depth is tested here, strictly between the two caps.
    auto inside = [&](Vector3 p) {
        return p.z > front && p.z < back && MeshUtils::IsPointInside(p, outline);
    };
    std::map<std::pair<int, int>, int> directed;
    for (size_t k = 0; k + 2 < t.size(); k += 3) {
        Vector3 a = v[t[k]], b = v[t[k + 1]], c = v[t[k + 2]];
        Vector3 n = Vector3::Cross(b - a, c - a);
        // A zero-length normal could not be scaled to unit length below. A failed ASSERT leaves
        // just this helper, and the calling test goes on.
        ASSERT_GT(n.magnitude(), 0.f) << "triangle " << k / 3 << " has no area";
        // At unit length, the 1e-3 steps below are true distances, small against the prism's
        // depth.
        n = n / n.magnitude();
        // Off the centroid, towards the middle of the face to stay clear of other walls.
        Vector3 centre = (a + b + c) / 3.f;
        EXPECT_FALSE(inside(centre + n * 1e-3f)) << "triangle " << k / 3 << " faces into the prism";
        EXPECT_TRUE(inside(centre - n * 1e-3f)) << "triangle " << k / 3 << " faces into the prism";
        // Records the triangle's three edges in the direction it runs them, the modulo closing the
        // last one.
        for (int e = 0; e < 3; ++e) ++directed[{t[k + e], t[k + (e + 1) % 3]}];
    }
    // Two neighbouring faces wound the same way run their common edge in opposite directions. A
    // count of two means a face is doubled or flipped, and a missing opposite means a gap or a
    // flipped neighbour.
    for (const auto& [edge, count] : directed) {
        EXPECT_EQ(count, 1) << "edge " << edge.first << "->" << edge.second << " used " << count << " times";
        EXPECT_EQ(directed.count({edge.second, edge.first}), 1u)
            << "edge " << edge.first << "->" << edge.second << " has no opposite";
    }
}

TEST(ExtrudeSprite, TriangleGivesTwoCapsAndThreeSideQuads) {
    std::vector<Vector2> triangle = {{0, 0}, {1, 0}, {0, 1}};
    auto mesh = ExtrudeSprite::CreateMesh(triangle, kFront, kBack);
    ASSERT_EQ(mesh->vertexCount(), 6);
    // Two caps of 3 indices and three walls of 6 make 24. Caps and walls share the same six
    // vertices.
    ASSERT_EQ(mesh->triangles().size(), 24u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(mesh->vertices()[i] == Vector3(triangle[i].x, triangle[i].y, kFront));
        EXPECT_TRUE(mesh->vertices()[3 + i] == Vector3(triangle[i].x, triangle[i].y, kBack));
    }
    // Front cap as triangulated, back cap reversed, then the walls in outline order.
    std::vector<int> expected = {1, 0, 2, 5, 3, 4, 0, 1, 3, 1, 4, 3, 1, 2, 4, 2, 5, 4, 2, 0, 5, 0, 3, 5};
    EXPECT_EQ(mesh->triangles(), expected);
    EXPECT_EQ(mesh->normals().size(), 6u);
    EXPECT_TRUE(mesh->bounds().min() == Vector3(0, 0, kFront));
    EXPECT_TRUE(mesh->bounds().max() == Vector3(1, 1, kBack));
    ExpectClosedAndFacingOut(*mesh, triangle, kFront, kBack);
}

struct OutlineCase {
    const char* name;
    std::vector<Vector2> outline;
};
void PrintTo(const OutlineCase& c, std::ostream* os) {
    *os << c.name;
}

class ExtrudeSpriteOutlines : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(ExtrudeSpriteOutlines, IsClosedAndFacesOutInEitherWinding) {
    std::vector<Vector2> outline = GetParam().outline;
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "clockwise" : "counter-clockwise");
        // Copies from the parameter rather than from outline itself, since a vector may not be
        // assigned from its own iterators.
        if (reversed) outline.assign(GetParam().outline.rbegin(), GetParam().outline.rend());
        auto mesh = ExtrudeSprite::CreateMesh(outline, -0.5f, 1.5f);
        size_t n = outline.size();
        ASSERT_EQ(mesh->vertexCount(), int(2 * n));
        // Each cap has n - 2 triangles and each wall two. For the square that is 12 + 24 = 36
        // indices.
        ASSERT_EQ(mesh->triangles().size(), 2 * 3 * (n - 2) + 6 * n);
        ExpectClosedAndFacingOut(*mesh, outline, -0.5f, 1.5f);
        // Walls of height 2 around the outline, plus both caps.
        float perimeter = 0, area = std::fabs(Triangulator(outline).Area());
        for (size_t i = 0; i < n; ++i) perimeter += Vector2::Distance(outline[i], outline[(i + 1) % n]);
        // For the square, 2 * 1 + 2 * 4 = 10; for the L shape, 2 * 3 + 2 * 8 = 22.
        EXPECT_NEAR(MeshUtils::GetMeshArea(*mesh), 2 * area + 2 * perimeter, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtrudeSpriteOutlines,
    ::testing::Values(OutlineCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
                      OutlineCase{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
                      OutlineCase{"UShape",
                                  {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The front is held at zero or below and the back at zero or above, each on its own. With four
// outline points, vertex 0 is the first of the front and vertex 4 the first of the back.
TEST(ExtrudeSprite, FrontNeverBehindZeroNorBackInFrontOfIt) {
    std::vector<Vector2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto mesh = ExtrudeSprite::CreateMesh(square, 0.3f, 0.7f);
    EXPECT_FLOAT_EQ(mesh->vertices()[0].z, 0.f);
    EXPECT_FLOAT_EQ(mesh->vertices()[4].z, 0.7f);
    mesh = ExtrudeSprite::CreateMesh(square, -0.7f, -0.3f);
    EXPECT_FLOAT_EQ(mesh->vertices()[0].z, -0.7f);
    EXPECT_FLOAT_EQ(mesh->vertices()[4].z, 0.f);
}

TEST(ExtrudeSprite, DefaultsOfTheComponent) {
    ExtrudeSprite sprite;
    EXPECT_TRUE(sprite.extrudeColor == Color::white());
    EXPECT_FLOAT_EQ(sprite.frontDistance, -0.249f);
    EXPECT_FLOAT_EQ(sprite.backDistance, 0.249f);
}

TEST(ExtrudeSprite, UnusableOutlinesGiveAnEmptyMeshWithAWarning) {
    std::vector<std::vector<Vector2>> bad = {
        {}, {{1, 1}}, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}, {NAN, 1}}, {{0, 0}, {INFINITY, 0}, {0, 1}}};
    // A fresh capture for each outline makes every one of them raise its own warning. The result
    // is an empty mesh rather than null, so a caller can use it without a check.
    for (const auto& outline : bad) {
        LogCapture log;
        auto mesh = ExtrudeSprite::CreateMesh(outline, kFront, kBack);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->vertexCount(), 0) << outline.size() << " points";
        EXPECT_TRUE(mesh->triangles().empty());
        EXPECT_GE(log.Count(LogLevel::Warning), 1);
    }
}

TEST(ExtrudeSprite, NonFiniteDistanceIsTakenAsZero) {
    LogCapture log;
    // Negative infinity already lies below zero, so limiting the front to zero or less would let
    // it through. It needs a check of its own, as NaN does. One message for each distance makes
    // two.
    auto mesh = ExtrudeSprite::CreateMesh(std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}}, -INFINITY, NAN);
    EXPECT_EQ(log.CountContaining("non-finite"), 2);
    for (const Vector3& v : mesh->vertices()) EXPECT_EQ(v.z, 0.f);
}

TEST(ExtrudeSprite, OutlineThatCannotBeTriangulatedStillGetsItsWalls) {
    // Collinear: no cap triangle, a warning, and the walls as a flat strip.
    LogCapture log;
    auto mesh = ExtrudeSprite::CreateMesh(std::vector<Vector2>{{0, 0}, {1, 0}, {2, 0}}, kFront, kBack);
    EXPECT_EQ(log.CountContaining("partly triangulated"), 1);
    EXPECT_EQ(mesh->vertexCount(), 6);
    // Three walls of 6 indices and nothing from the caps. The closing wall from (2,0) back to
    // (0,0) lies over the other two.
    EXPECT_EQ(mesh->triangles().size(), 18u);
}

}  // namespace
