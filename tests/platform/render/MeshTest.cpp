/*
 * Checks mesh data and the shapes built from it, mostly without drawing. One group covers what a
 * mesh accepts, derives and copies: triangles, normals, bounds, tangents and the private copy made
 * by a filter. The other takes generated models and triangulated outlines and proves their winding
 * with cross products and signed sums. Throughout, a triangle listed clockwise as seen along +z
 * has its front towards the camera.
 */
#include <cmath>

#include "platform/log/Log.h"
#include "platform/render/Primitives.h"
#include "tests/platform/render/RenderFixture.h"

TEST(MeshTest, NormalsPointTowardsTheCameraForClockwiseTriangles) {
    Mesh m;
    // Clockwise as the camera (looking along +z) sees it: up, then right.
    m.SetVertices({{0.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {1.f, 0.f, 0.f}});
    m.SetTriangles({0, 1, 2});
    // The normal follows the cross product of the edges (0, 1, 0) and (1, 0, 0), which is (0, 0,
    // -1). Swapping the last two indices below turns it round.
    m.RecalculateNormals();
    EXPECT_EQ(m.normals()[0], (Vector3{0.f, 0.f, -1.f}));
    m.SetTriangles({0, 2, 1});
    m.RecalculateNormals();
    EXPECT_EQ(m.normals()[1], (Vector3{0.f, 0.f, 1.f}));
}

TEST(MeshTest, BadTrianglesAreRefusedWithAnError) {
    Mesh m;
    m.SetVertices({{0.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {1.f, 0.f, 0.f}});
    m.SetTriangles({0, 1, 2});
    // Each refused call must log one error and keep the earlier triangles, so a bad list never
    // replaces a good one.
    LogCapture log;
    m.SetTriangles({0, 1, 3});  // no vertex 3
    m.SetTriangles({0, 1});     // not a whole triangle
    m.SetTriangles({0, -1, 2});
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2}));
    m.SetUVs({{0.f, 0.f}});  // wrong count
    EXPECT_TRUE(m.uv().empty());
    // Fewer vertices than the triangles use drops the triangles instead of leaving them dangling.
    m.SetVertices({{0.f, 0.f, 0.f}});
    EXPECT_TRUE(m.triangles().empty());
}

TEST(MeshTest, BoundsFollowTheVerticesAndTangentsTheUvs) {
    Mesh m;
    m.SetVertices({{-1.f, 2.f, 0.f}, {3.f, 2.f, 1.f}, {-1.f, -4.f, 0.f}});
    EXPECT_EQ(m.bounds().min(), (Vector3{-1.f, -4.f, 0.f}));
    EXPECT_EQ(m.bounds().max(), (Vector3{3.f, 2.f, 1.f}));
    // The third triangle corner stays, but the second moves to z = 0, so the surface is flat and
    // its tangent has no z part to allow for.
    m.SetVertices({{-1.f, 2.f, 0.f}, {3.f, 2.f, 0.f}, {-1.f, -4.f, 0.f}});
    m.SetTriangles({0, 1, 2});
    m.SetUVs({{0.f, 1.f}, {1.f, 1.f}, {0.f, 0.f}});
    m.RecalculateNormals();
    m.RecalculateTangents();
    ASSERT_EQ(m.tangents().size(), 3u);
    // u goes from 0 at x = -1 to 1 at x = 3 and does not change with y, so the tangent is +x.
    EXPECT_NEAR(m.tangents()[0][0], 1.f, 1e-3f);  // u grows along +x
    // Copying a mesh copies its data, so clearing the copy must leave the first mesh with its
    // three vertices.
    Mesh copy = m;
    copy.Clear();
    EXPECT_EQ(m.vertexCount(), 3);
    EXPECT_EQ(copy.vertexCount(), 0);
}

TEST(MeshTest, FilterHandsOutItsOwnCopyOfASharedMesh) {
    // This test has no fixture, so it empties the engine itself, before and after, to keep its
    // objects apart from those of other tests.
    Engine::Reset();
    auto shared = std::make_shared<Mesh>();
    shared->SetVertices({{0.f, 0.f, 0.f}});
    auto* a = Engine::CreateObject("a")->AddComponent<MeshFilter>();
    auto* b = Engine::CreateObject("b")->AddComponent<MeshFilter>();
    a->SetSharedMesh(shared);
    b->SetSharedMesh(shared);
    // mesh() splits this filter off from the shared mesh before the write, so the two new vertices
    // reach neither the shared mesh nor the other filter.
    a->mesh()->SetVertices({{1.f, 1.f, 1.f}, {2.f, 2.f, 2.f}});
    EXPECT_EQ(shared->vertexCount(), 1);
    EXPECT_EQ(b->sharedMesh()->vertexCount(), 1);
    EXPECT_EQ(a->mesh(), a->sharedMesh().get());  // the copy is made once
    a->DestroyMesh();
    EXPECT_EQ(a->sharedMesh(), nullptr);
    EXPECT_EQ(a->mesh()->vertexCount(), 0);  // a fresh one on demand
    Engine::Reset();
}

// Every face of the small models faces outwards, so back-face culling and flat light work.
TEST(MeshTest, PrimitivesFaceOutwards) {
    std::vector<Vector2> star;
    // Ten points 36 degrees apart alternate between radius 1 and 0.4, which gives a five-pointed
    // outline with inward corners.
    for (int i = 0; i < 10; ++i) {
        float a = float(i) * Maths::PI / 5.f, r = i % 2 ? 0.4f : 1.f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        bool convex;
    };
    const Case cases[] = {{"cube", Primitives::Cube(), true},
                          {"box", Primitives::Box({2.f, 1.f, 0.5f}), true},
                          {"sphere", Primitives::Sphere(), true},
                          {"cylinder", Primitives::Cylinder(), true},
                          {"prism", Primitives::Prism(3), true},
                          {"hexagonal prism", Primitives::Prism(6), true},
                          {"extruded star", Primitives::Extrude(star), false}};
    for (const Case& c : cases) {
        const Mesh& m = *c.mesh;
        ASSERT_GT(m.triangles().size(), 0u) << c.name;
        double volume = 0.0;
        for (size_t t = 0; t < m.triangles().size(); t += 3) {
            Vector3 a = m.vertices()[size_t(m.triangles()[t])],
                    b = m.vertices()[size_t(m.triangles()[t + 1])],
                    d = m.vertices()[size_t(m.triangles()[t + 2])];
            Vector3 n = Vector3::Cross(b - a, d - a);
            if (c.convex) {
                // The normal must point the same way as the line from the origin to the triangle's
                // middle. This holds for a convex shape with the origin inside it, so the star is
                // judged by its volume alone.
                EXPECT_GT(Vector3::Dot(n, (a + b + d) / 3.f), 0.f) << c.name;
            }
            // Adds the signed volume of the tetrahedron between the origin and this triangle. Over
            // a closed surface the parts outside the shape cancel, so the sum does not depend on
            // where the origin lies.
            volume += Vector3::Dot(a, Vector3::Cross(b, d)) / 6.0;
        }
        // Outward faces enclose a positive signed volume; a mesh turned inside out would not.
        EXPECT_GT(volume, 0.0) << c.name;
    }
    // An outline of 10 points takes 8 triangles for each of the two caps and 2 for each of the 10
    // sides, 36 in all or 108 indices.
    EXPECT_EQ(Primitives::Extrude(star)->triangles().size(), size_t(3 * (2 * 8 + 2 * 10)));
}

TEST(MeshTest, TriangulationCoversConcaveOutlinesFacingTheCamera) {
    // An L shape, listed clockwise and counter-clockwise.
    std::vector<Vector2> l{{0.f, 0.f}, {3.f, 0.f}, {3.f, 1.f}, {1.f, 1.f}, {1.f, 3.f}, {0.f, 3.f}};
    // The first pass uses the counter-clockwise order as written, and the reversal at the end
    // gives the second pass the clockwise one. Both must produce triangles with the same facing.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int> t = Primitives::Triangulate(l);
        // Six corners without holes always split into four triangles, hence 12 indices.
        ASSERT_EQ(t.size(), 12u);
        float area = 0.f;
        for (size_t i = 0; i < t.size(); i += 3) {
            Vector2 a = l[size_t(t[i])], b = l[size_t(t[i + 1])], c = l[size_t(t[i + 2])];
            float cross = Vector2::Cross(b - a, c - a);
            EXPECT_LT(cross, 0.f);  // clockwise in x-y: faces a camera looking along +z
            // The cross product is negative here, so subtracting half of it adds the triangle's
            // area. The L is a 3 by 1 bar plus a 1 by 2 bar, 5 in all; covering the notch or
            // leaving a gap would change the sum.
            area -= cross * 0.5f;
        }
        EXPECT_NEAR(area, 5.f, 1e-4f);
        std::reverse(l.begin(), l.end());
    }
    // Points on one line enclose no area, so the result is empty and not a flat triangle.
    EXPECT_TRUE(Primitives::Triangulate({{0.f, 0.f}, {1.f, 1.f}, {2.f, 2.f}}).empty());
}
