/*
 * Drives ColliderCreator through a live scene object: a mesh goes into the MeshFilter,
 * CreateCollider runs, and the polygon collider on the object is inspected. Edges shared by two
 * triangles cancel, and what remains is walked from vertex to vertex into closed paths. A new
 * collider exists right after the call, while the replaced one is disabled at once and disappears
 * with the next frame, so the order of calling, looking and advancing a frame matters. Meshes
 * without a usable outline must leave the original collider in place and log a warning.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "geometry/ColliderCreator.h"
#include "platform/log/Log.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "platform/render/MeshFilter.h"
#include "tests/support/EngineFixture.h"

namespace {

// Returns a new mesh for each call, so no test sees another's changes. Vertices are often given as
// x and y only.
std::shared_ptr<Mesh> MakeMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

// The size check is fatal because the loop indexes both lists, but it ends only this helper; the
// calling test runs on.
void ExpectPath(const std::vector<Vector2>& path, const std::vector<Vector2>& expected) {
    ASSERT_EQ(path.size(), expected.size());
    for (size_t i = 0; i < path.size(); ++i) EXPECT_TRUE(path[i] == expected[i]) << "point " << i;
}

// Sets up one object with a mesh filter, a collider and the creator, and lets a frame pass before
// the test body. The pointers refer to components of that object and are not owned; original may
// be used only while the component exists, thus not after the frame that follows a successful
// replacement.
class ColliderCreatorTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        object = Engine::CreateObject("Shape");
        filter = object->AddComponent<MeshFilter>();
        original = object->AddComponent<PolygonCollider2D>();
        // A triangle far from the test meshes, so a point query or point count tells the old shape
        // from a new one.
        original->SetPoints({{10, 10}, {11, 10}, {11, 11}});
        creator = object->AddComponent<ColliderCreator>();
        Frame();
    }

    // The collider the last CreateCollider put in (the replaced one goes at the end of the frame).
    PolygonCollider2D* Current() const { return object->GetComponents<PolygonCollider2D>().back(); }

    // The frame comes first because destruction is deferred: a collider wrongly marked for removal
    // would still be there before it.
    void ExpectOriginalKept() {
        Frame();
        ASSERT_EQ(object->GetComponents<PolygonCollider2D>().size(), 1u);
        EXPECT_EQ(object->GetComponent<PolygonCollider2D>(), original);
        EXPECT_TRUE(original->enabled());
        EXPECT_EQ(original->GetPath(0).size(), 3u);
    }

    SceneObject* object = nullptr;
    MeshFilter* filter = nullptr;
    PolygonCollider2D* original = nullptr;
    ColliderCreator* creator = nullptr;
};

TEST_F(ColliderCreatorTest, QuadReplacesTheColliderWithItsOutline) {
    // The two triangles run along the diagonal between 0 and 2 in opposite directions, so it
    // cancels. Left are 0 to 3, 3 to 2, 2 to 1 and 1 to 0, which gives the path expected below.
    filter->SetSharedMesh(MakeMesh({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {0, 2, 1, 0, 3, 2}));
    LogCapture log;
    creator->CreateCollider();
    EXPECT_EQ(log.CountContaining("CreateCollider"), 1);
    PolygonCollider2D* made = Current();
    ASSERT_NE(made, original);
    EXPECT_FALSE(original->enabled()) << "the old shape must stop answering before it is destroyed";
    // This point lies inside the original triangle, so only the disabled state can make the answer
    // false.
    EXPECT_FALSE(original->OverlapPoint({10.8f, 10.2f}));
    ASSERT_EQ(made->pathCount(), 1);
    // From vertex 0 along the triangles' direction.
    ExpectPath(made->GetPath(0), {{0, 0}, {0, 1}, {2, 1}, {2, 0}});
    EXPECT_TRUE(made->OverlapPoint({1, 0.5f}));

    Frame();
    ASSERT_EQ(object->GetComponents<PolygonCollider2D>().size(), 1u);
    EXPECT_EQ(object->GetComponent<PolygonCollider2D>(), made);
}

TEST_F(ColliderCreatorTest, SharedEdgesOfAGridCancel) {
    // 2x2 cells over a 3x3 vertex grid: vertex 4 in the middle is on no outline edge.
    std::vector<Vector3> v;
    for (int y = 0; y <= 2; ++y)
        for (int x = 0; x <= 2; ++x) v.emplace_back(float(x), float(y));
    std::vector<int> t;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            // a is the lower left vertex of the cell, a + 1 its right neighbour and a + 3 the one
            // above. Cell 0 gives the triangles 0, 4, 1 and 0, 3, 4, whose diagonal cancels like
            // the sides between cells.
            int a = y * 3 + x;
            t.insert(t.end(), {a, a + 4, a + 1, a, a + 3, a + 4});
        }
    filter->SetSharedMesh(MakeMesh(std::move(v), std::move(t)));
    creator->CreateCollider();
    PolygonCollider2D* made = Current();
    ASSERT_EQ(made->pathCount(), 1);
    // Vertex order is kept as it is, points on straight sides included.
    ExpectPath(made->GetPath(0), {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}});
}

TEST_F(ColliderCreatorTest, HoleWithItsOwnVertexBlockIsASecondPath) {
    // Vertices 0 to 3 are the outer square and 4 to 7 the hole. No edge that survives links the
    // two blocks, so the walk from 0 closes without reaching the hole, which then starts a path of
    // its own at 4.
    std::vector<Vector3> v = {{0, 0}, {3, 0}, {3, 3}, {0, 3}, {1, 1}, {2, 1}, {2, 2}, {1, 2}};
    std::vector<int> t;
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        t.insert(t.end(), {i, j, 4 + j, i, 4 + j, 4 + i});
    }
    filter->SetSharedMesh(MakeMesh(std::move(v), std::move(t)));
    creator->CreateCollider();
    PolygonCollider2D* made = Current();
    ASSERT_EQ(made->pathCount(), 2);
    ExpectPath(made->GetPath(0), {{0, 0}, {3, 0}, {3, 3}, {0, 3}});
    // The hole runs opposite to the outer path, because its edges come from the inner side of the
    // same triangles: the first quad contributes 5 to 4.
    ExpectPath(made->GetPath(1), {{1, 1}, {1, 2}, {2, 2}, {2, 1}});
    EXPECT_TRUE(made->OverlapPoint({0.5f, 0.5f}));
    EXPECT_FALSE(made->OverlapPoint({1.5f, 1.5f}));
}

TEST_F(ColliderCreatorTest, CornerGivenTwiceIsIgnored) {
    // The middle triangle 1, 1, 0 has an edge from 0 to 1, against the outline edge from 1 to 0.
    // Counted, it could cancel that side of the quad, so the whole triangle has to be left out.
    filter->SetSharedMesh(MakeMesh({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {0, 2, 1, 1, 1, 0, 0, 3, 2}));
    LogCapture log;
    creator->CreateCollider();
    EXPECT_EQ(log.CountContaining("repeated corner"), 1);
    ExpectPath(Current()->GetPath(0), {{0, 0}, {0, 1}, {2, 1}, {2, 0}});
}

TEST_F(ColliderCreatorTest, WalkThatNeverReturnsStopsAndKeepsTheLoopsBeforeIt) {
    // Two triangles touching at vertex 0: vertex 0 keeps its first successor, so the walk from
    // vertex 3 runs into the first loop and would circle it for ever.
    filter->SetSharedMesh(MakeMesh({{0, 0}, {1, 0}, {1, 1}, {-1, 0}, {-1, -1}}, {0, 2, 1, 0, 4, 3}));
    LogCapture log;
    creator->CreateCollider();
    EXPECT_EQ(log.CountContaining("does not come back"), 1);
    PolygonCollider2D* made = Current();
    ASSERT_EQ(made->pathCount(), 1);
    // Vertex 0 leads to 2, so the first loop is 0, 2, 1. From 3 the walk goes 0, 2, 1, 0 and on
    // without meeting 3 again, and none of it may end up in a path.
    ExpectPath(made->GetPath(0), {{0, 0}, {1, 1}, {1, 0}});
}

// hasMesh tells a filter without a mesh from one that holds an empty mesh; both have empty lists
// here.
struct BadMeshCase {
    const char* name;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    bool hasMesh;
};
// GoogleTest finds this overload through the argument's type and prints the short name in place of
// the raw bytes of the struct.
void PrintTo(const BadMeshCase& c, std::ostream* os) {
    *os << c.name;
}

// Combines the scene setup with the parameter interface, as the base fixture is not parameterised
// itself.
class ColliderCreatorBadMesh : public ColliderCreatorTest,
                               public ::testing::WithParamInterface<BadMeshCase> {};

TEST_P(ColliderCreatorBadMesh, KeepsTheColliderAndWarns) {
    const BadMeshCase& c = GetParam();
    if (c.hasMesh) filter->SetSharedMesh(MakeMesh(c.vertices, c.triangles));
    LogCapture log;
    creator->CreateCollider();
    // At least one warning, since the number may depend on how many problems a mesh shows.
    EXPECT_GE(log.Count(LogLevel::Warning), 1);
    ExpectOriginalKept();
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColliderCreatorBadMesh,
    ::testing::Values(BadMeshCase{"NoMesh", {}, {}, false}, BadMeshCase{"Empty", {}, {}, true},
                      // A fan around vertex 0: vertex 0 is inside, on no outline edge.
                      BadMeshCase{"VertexZeroInside",
                                  {{0, 0}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}},
                                  {0, 1, 4, 0, 4, 3, 0, 3, 2, 0, 2, 1},
                                  true},
                      BadMeshCase{"NaNCorner", {{0, 0}, {2, 0}, {NAN, 1}, {0, 1}}, {0, 2, 1, 0, 3, 2}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
