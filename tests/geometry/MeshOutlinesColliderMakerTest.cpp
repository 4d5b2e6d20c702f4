/*
 * Checks how the outline of a triangle mesh becomes 2D collider paths. Edges are counted in either
 * direction, those met once are kept as outer, chained into loops, freed of collinear points and
 * written to a polygon collider and an edge collider. The early tests call the static steps on
 * hand-made input. The later ones hang a mesh on a scene object, run the whole conversion and read
 * the colliders back. Loops are compared without regard to their starting point but with regard to
 * direction, because a hole has to run against its surrounding loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "geometry/Mesh2DColliderMaker.h"
#include "geometry/Triangulator.h"
#include "platform/log/Log.h"
#include "platform/physics2d/EdgeCollider2D.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "platform/render/MeshFilter.h"
#include "tests/support/EngineFixture.h"

namespace {

using Edge2D = Mesh2DColliderMaker::Edge2D;
using EdgeMap = Mesh2DColliderMaker::EdgeMap;
using Path = Mesh2DColliderMaker::Path;

// Triangle indices refer to the vertices, so the vertices go in first.
std::shared_ptr<Mesh> MakeMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

// A flat mesh of the outline through the game's own triangulation.
std::shared_ptr<Mesh> MeshOfOutline(const std::vector<Vector2>& outline) {
    // The vertices keep the outline's order, so the indices Triangulator returns for the outline
    // fit the mesh as they are.
    std::vector<Vector3> vertices(outline.begin(), outline.end());
    Triangulator triangulator(outline);
    return MakeMesh(std::move(vertices), triangulator.Triangulate());
}

// A 3x3 square with a 1x1 hole in the middle, eight triangles of one winding.
std::shared_ptr<Mesh> SquareRing() {
    std::vector<Vector3> v = {{0, 0}, {3, 0}, {3, 3}, {0, 3}, {1, 1}, {2, 1}, {2, 2}, {1, 2}};
    std::vector<int> t;
    // Each side of the ring is a four-cornered piece between outer corners i, j and inner corners
    // 4+i, 4+j, cut along the line from i to 4+j. Side 0 gives triangles 0,1,5 and 0,5,4. The
    // modulo lets side 3 close back to corner 0, giving 3,0,4 and 3,4,7.
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        t.insert(t.end(), {i, j, 4 + j, i, 4 + j, 4 + i});
    }
    return MakeMesh(std::move(v), std::move(t));
}

// Whether `path` runs around `loop` (either starting point, the same direction).
::testing::AssertionResult IsSameLoop(const std::vector<Vector2>& path, const std::vector<Vector2>& loop) {
    // Equal sizes are needed before path[i] is read below. Two empty lists pass this check but
    // still end in failure, as there is no shift to try.
    if (path.size() != loop.size())
        return ::testing::AssertionFailure() << path.size() << " points, expected " << loop.size();
    // Tries each point of the loop as the start. A path running the other way matches at no shift
    // once the loop has three or more distinct points.
    for (size_t shift = 0; shift < loop.size(); ++shift) {
        bool all = true;
        for (size_t i = 0; i < loop.size() && all; ++i) all = path[i] == loop[(i + shift) % loop.size()];
        if (all) return ::testing::AssertionSuccess();
    }
    std::string text;
    for (Vector2 p : path) text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ") ";
    return ::testing::AssertionFailure() << "path " << text << "is not the expected loop";
}

TEST(Edge2D, EqualityIgnoresDirectionAndToleratesRounding) {
    Edge2D e{{0, 0}, {1, 2}};
    EXPECT_TRUE(e == (Edge2D{{0, 0}, {1, 2}}));
    EXPECT_TRUE(e == (Edge2D{{1, 2}, {0, 0}}));
    EXPECT_TRUE(e == (Edge2D{{1e-6f, 0}, {1, 2}})) << "points closer than 1e-5 are the same point";
    // Ten times the tolerance named above, so the two ends count as different points.
    EXPECT_FALSE(e == (Edge2D{{1e-4f, 0}, {1, 2}}));
    // Same numbers with x and y swapped in the second point, which a comparison mixing up
    // coordinates would let through.
    EXPECT_FALSE(e == (Edge2D{{0, 0}, {2, 1}}));
    EXPECT_FALSE(e == (Edge2D{{1, 2}, {1, 2}})) << "sharing one end is not enough";
    // NaN compares unequal to everything, so an edge with such an end must not match a finite one.
    EXPECT_FALSE(e == (Edge2D{{0, 0}, {NAN, 2}}));
}

TEST(Edge2D, BothDirectionsHashAlike) {
    Edge2D e{{0.25f, -3}, {7, 1.5f}};
    // Edges that compare equal must hash equally, or a hashed lookup would miss the reversed copy
    // of a shared edge and count it as two outer ones.
    EXPECT_EQ(e.GetHashCode(), (Edge2D{e.b, e.a}).GetHashCode());
    // 0.f and -0.f compare equal but differ in their bits, so hashing the raw bits would break the
    // rule above.
    EXPECT_EQ((Edge2D{{0, 0}, {1, 1}}).GetHashCode(), (Edge2D{{-0.f, 0}, {1, 1}}).GetHashCode())
        << "signed zeros are equal points";
    EXPECT_EQ(e.ToString(), "[0.25,-3->7,1.5]");
}

// Add returns the number of times the edge has been met so far, this time included. Here ab ends
// at 2, bc at 3 and ca at 1.
TEST(EdgeMap, CountsAnEdgeInEitherDirectionAndKeepsFirstSeenOrder) {
    EdgeMap map;
    Edge2D ab{{0, 0}, {1, 0}}, bc{{1, 0}, {1, 1}}, ca{{1, 1}, {0, 0}};
    EXPECT_EQ(map.Add(ab), 1);
    EXPECT_EQ(map.Add(bc), 1);
    EXPECT_EQ(map.Add(Edge2D{ab.b, ab.a}), 2);
    EXPECT_EQ(map.Add(ca), 1);
    EXPECT_EQ(map.Add(bc), 2);
    EXPECT_EQ(map.Add(Edge2D{bc.b, bc.a}), 3);
    // Six calls to Add, but three distinct edges: size counts edges, not calls.
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map.Count(Edge2D{ca.b, ca.a}), 1);
    // Asking for an edge that was never added gives zero.
    EXPECT_EQ(map.Count(Edge2D{{5, 5}, {6, 6}}), 0);
    // Only edges met exactly once are outer, in the order they were first met.
    std::vector<Edge2D> outer = Mesh2DColliderMaker::GetOuterEdges(map);
    // The size must hold before outer[0] is read. An edge met three times, like bc, is no more an
    // outer one than an edge met twice.
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_TRUE(outer[0] == ca);
}

// The name becomes part of the test's name, so it has to be unique among the cases and made of
// characters GoogleTest accepts there.
struct CleanCase {
    const char* name;
    std::vector<Vector2> in;
    std::vector<Vector2> out;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const CleanCase& c, std::ostream* os) {
    *os << c.name;
}

class CoordinatesCleaned : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CoordinatesCleaned, DropsExactlyCollinearMiddlePoints) {
    const CleanCase& c = GetParam();
    std::vector<Vector2> got = Mesh2DColliderMaker::CoordinatesCleaned(c.in);
    ASSERT_EQ(got.size(), c.out.size());
    // Cleaning may drop points but not move them, hence the exact comparison.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i].ExactlyEquals(c.out[i])) << "point " << i;
}

// In "Run", (1,0) lies between the kept (0,0) and (2,0) and goes, then (2,0) lies between (0,0)
// and (3,0) and goes too, while (3,0) stays because the outline turns there towards (3,1).
INSTANTIATE_TEST_SUITE_P(
    Cases, CoordinatesCleaned,
    ::testing::Values(
        CleanCase{"Empty", {}, {}},
        CleanCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        CleanCase{"MidSide", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, {{0, 0}, {2, 0}, {2, 1}, {0, 1}}},
        // Each test looks back to the last point kept, so a run of collinear points all go.
        CleanCase{"Run", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}}, {{0, 0}, {3, 0}, {3, 1}}},
        // The last point is tested against the first.
        CleanCase{"ClosingSide", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}}, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        // The first point always stays, even in the middle of a side.
        CleanCase{"FirstOnASide",
                  {{1, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}},
                  {{1, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}}},
        // Nearly collinear is not collinear.
        CleanCase{
            "NearlyStraight", {{0, 0}, {1, 1e-3f}, {2, 0}, {1, 1}}, {{0, 0}, {1, 1e-3f}, {2, 0}, {1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The two kinds of nothing stay apart: no edge map gives no result, while an empty map gives a
// result with no paths in it.
TEST(Mesh2DColliderMakerPaths, NothingGivenGivesNothing) {
    EXPECT_FALSE(Mesh2DColliderMaker::BuildColliderPaths(std::nullopt).has_value());
    auto empty = Mesh2DColliderMaker::BuildColliderPaths(EdgeMap{});
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST(Mesh2DColliderMakerPaths, ChainsEdgesListedInAnyOrderIntoOneLoop) {
    std::vector<Vector2> pentagon = {{0, 0}, {2, -1}, {4, 0}, {3, 3}, {1, 3}};
    EdgeMap map;
    // Adds the sides out of order, each still pointing from corner i to the next, with the modulo
    // joining corner 4 to corner 0. Each side is added once, so all five count as outer.
    for (int i : {3, 0, 4, 2, 1}) map.Add(Edge2D{pentagon[i], pentagon[(i + 1) % 5]});
    auto paths = Mesh2DColliderMaker::BuildColliderPaths(map);
    ASSERT_TRUE(paths.has_value());
    ASSERT_EQ(paths->size(), 1u);
    EXPECT_TRUE(IsSameLoop((*paths)[0], pentagon));
}

class Mesh2DColliderMakerTest : public EngineFixture {
protected:
    // The base fixture is set up before any object is created. The closing Frame lets the maker
    // start, so tests see it with its lookups done.
    void SetUp() override {
        EngineFixture::SetUp();
        object = Engine::CreateObject("Shape");
        filter = object->AddComponent<MeshFilter>();
        poly = object->AddComponent<PolygonCollider2D>();
        edge = object->AddComponent<EdgeCollider2D>();
        maker = object->AddComponent<Mesh2DColliderMaker>();
        Frame();
    }

    // Plain pointers to what SetUp created through the engine; the fixture does not delete them
    // itself.
    SceneObject* object = nullptr;
    MeshFilter* filter = nullptr;
    PolygonCollider2D* poly = nullptr;
    EdgeCollider2D* edge = nullptr;
    Mesh2DColliderMaker* maker = nullptr;
};

TEST_F(Mesh2DColliderMakerTest, StartLooksUpTheFilterAndTheCollider) {
    EXPECT_EQ(maker->filter.get(), filter);
    EXPECT_EQ(maker->polyCollider.get(), poly);
}

// The triangles 0,2,1 and 0,3,2 bring six edges, five of them distinct. The diagonal between
// corners 0 and 2 is met once each way and drops out, leaving 2->1, 1->0, 0->3 and 3->2, which
// chain into the clockwise loop checked below.
TEST_F(Mesh2DColliderMakerTest, QuadLosesItsSharedDiagonal) {
    filter->SetSharedMesh(MakeMesh({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {0, 2, 1, 0, 3, 2}));
    auto edges = maker->BuildEdgesFromMesh();
    ASSERT_TRUE(edges.has_value());
    EXPECT_EQ(edges->size(), 5u);
    EXPECT_EQ(edges->Count(Edge2D{{2, 1}, {0, 0}}), 2);
    EXPECT_EQ(Mesh2DColliderMaker::GetOuterEdges(*edges).size(), 4u);

    maker->CreatePolygon2DColliderPoints();
    ASSERT_EQ(poly->pathCount(), 1);
    EXPECT_TRUE(IsSameLoop(poly->GetPath(0), {{0, 0}, {0, 1}, {2, 1}, {2, 0}}))
        << "the loop runs the way the triangles do";
    EXPECT_TRUE(IsSameLoop(edge->points(), poly->GetPath(0)));
    EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
    EXPECT_FALSE(poly->OverlapPoint({2.5f, 0.5f}));
}

TEST_F(Mesh2DColliderMakerTest, InnerEdgesOfAGridCancelAndStraightSidesKeepOnlyCorners) {
    // 3x3 cells of two triangles each: every inner edge is shared, the sides have four points.
    std::vector<Vector3> v;
    for (int y = 0; y <= 3; ++y)
        for (int x = 0; x <= 3; ++x) v.emplace_back(float(x), float(y));
    std::vector<int> t;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // Rows hold four vertices, so the cell at x=2, y=1 has a=6, b=7, c=11 and d=10. Both
            // triangles run clockwise like those of the quad above.
            int a = y * 4 + x, b = a + 1, c = a + 5, d = a + 4;
            t.insert(t.end(), {a, c, b, a, d, c});
        }
    filter->SetSharedMesh(MakeMesh(std::move(v), std::move(t)));
    auto edges = maker->BuildEdgesFromMesh();
    ASSERT_TRUE(edges.has_value());
    // Four sides of three cells each. The 18 triangles bring 54 edges: 12 met once and 21 inner
    // ones met twice.
    EXPECT_EQ(Mesh2DColliderMaker::GetOuterEdges(*edges).size(), 12u);

    maker->CreatePolygon2DColliderPoints();
    ASSERT_EQ(poly->pathCount(), 1);
    EXPECT_TRUE(IsSameLoop(poly->GetPath(0), {{0, 0}, {0, 3}, {3, 3}, {3, 0}}));
}

// The outline is given counter-clockwise but comes back clockwise, because the path follows the
// triangles and Triangulator winds them clockwise here. The point (1,0) lies in the middle of the
// bottom side and goes.
TEST_F(Mesh2DColliderMakerTest, CollinearOutlineVertexIsDropped) {
    filter->SetSharedMesh(MeshOfOutline({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}));
    maker->CreatePolygon2DColliderPoints();
    ASSERT_EQ(poly->pathCount(), 1);
    EXPECT_TRUE(IsSameLoop(poly->GetPath(0), {{0, 0}, {0, 1}, {2, 1}, {2, 0}}));
}

// Of the ring's 16 distinct edges, the eight joining inner and outer corners or cutting the sides
// are shared. The eight left over form two separate loops of four. The outer loop comes first, as
// its edge 0->1 is the first outer edge met.
TEST_F(Mesh2DColliderMakerTest, HoleBecomesASecondPath) {
    filter->SetSharedMesh(SquareRing());
    maker->CreatePolygon2DColliderPoints();
    ASSERT_EQ(poly->pathCount(), 2);
    EXPECT_TRUE(IsSameLoop(poly->GetPath(0), {{0, 0}, {3, 0}, {3, 3}, {0, 3}}));
    EXPECT_TRUE(IsSameLoop(poly->GetPath(1), {{1, 1}, {1, 2}, {2, 2}, {2, 1}}))
        << "the hole runs against the outer loop";
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 0.5f}));
    EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f})) << "the hole is not solid";

    // The edge collider holds both loops, one after the other.
    std::vector<Vector2> both = poly->GetPath(0);
    // Appends to the copy made above, so the collider's own path is left alone.
    both.insert(both.end(), poly->GetPath(1).begin(), poly->GetPath(1).end());
    ASSERT_EQ(edge->pointCount(), 8);
    for (size_t i = 0; i < both.size(); ++i) EXPECT_TRUE(edge->points()[i] == both[i]) << i;
}

// Goes from two paths to one, so a second path left over from the ring would show in pathCount,
// and leftover edge points would push the count above three.
TEST_F(Mesh2DColliderMakerTest, RunAgainReplacesTheOldPaths) {
    filter->SetSharedMesh(SquareRing());
    maker->CreatePolygon2DColliderPoints();
    filter->SetSharedMesh(MeshOfOutline({{0, 0}, {1, 0}, {0, 1}}));
    maker->CreatePolygon2DColliderPoints();
    ASSERT_EQ(poly->pathCount(), 1);
    EXPECT_EQ(poly->GetPath(0).size(), 3u);
    EXPECT_EQ(edge->pointCount(), 3);
}

// With no mesh there is no edge map at all, and the colliders keep their points. This differs from
// a mesh without triangles, which empties them.
TEST_F(Mesh2DColliderMakerTest, WithoutAMeshTheCollidersStayAsTheyWere) {
    std::vector<Vector2> before = {{5, 5}, {6, 5}, {6, 6}};
    poly->SetPoints(before);
    edge->SetPoints(before);
    LogCapture log;
    maker->CreatePolygon2DColliderPoints();
    EXPECT_FALSE(maker->BuildEdgesFromMesh().has_value());
    // Both calls above run under the same capture, so this asks for at least one warning rather
    // than an exact number.
    EXPECT_GE(log.Count(LogLevel::Warning), 1);
    ASSERT_EQ(poly->pathCount(), 1);
    EXPECT_EQ(poly->GetPath(0).size(), 3u);
    EXPECT_EQ(edge->pointCount(), 3);
}

TEST_F(Mesh2DColliderMakerTest, MeshWithoutTrianglesClearsTheCollidersWithAWarning) {
    poly->SetPoints({{5, 5}, {6, 5}, {6, 6}});
    filter->SetSharedMesh(MakeMesh({{0, 0}, {1, 0}}, {}));
    LogCapture log;
    maker->CreatePolygon2DColliderPoints();
    EXPECT_EQ(log.CountContaining("without triangles"), 1);
    EXPECT_EQ(poly->pathCount(), 0);
    EXPECT_EQ(edge->pointCount(), 0);
    // This point lies inside the old triangle, so it would still be hit if the old shape were left
    // in place.
    EXPECT_FALSE(poly->OverlapPoint({5.5f, 5.2f}));
}

// A bad triangle must be left out whole, not just its bad edges. Triangles 1,2,4 and 2,5,1 would
// otherwise raise the side between corners 1 and 2 to a count of three, and 3,3,0 would do the
// same to the side between 0 and 3, and both sides would vanish from the outline.
TEST_F(Mesh2DColliderMakerTest, NonFiniteAndRepeatedCornersAreLeftOutWithWarnings) {
    // The quad, plus a triangle reaching a NaN vertex and one with a corner given twice.
    filter->SetSharedMesh(MakeMesh({{0, 0}, {2, 0}, {2, 1}, {0, 1}, {NAN, 5}, {INFINITY, 0}},
                                   {0, 2, 1, 0, 3, 2, 1, 2, 4, 2, 5, 1, 3, 3, 0}));
    LogCapture log;
    maker->CreatePolygon2DColliderPoints();
    // Two triangles reach a non-finite vertex, yet a single message is expected for both.
    EXPECT_EQ(log.CountContaining("non-finite"), 1);
    EXPECT_EQ(log.CountContaining("repeated corner"), 1);
    ASSERT_EQ(poly->pathCount(), 1);
    EXPECT_TRUE(IsSameLoop(poly->GetPath(0), {{0, 0}, {0, 1}, {2, 1}, {2, 0}}));
    for (Vector2 p : edge->points()) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(Mesh2DColliderMakerTest, WithoutAnEdgeColliderThePolygonIsStillWritten) {
    // The frame after Destroy lets the removal take effect before the maker runs. The fixture's
    // edge pointer must not be used from here on.
    Engine::Destroy(edge);
    Frame();
    filter->SetSharedMesh(SquareRing());
    LogCapture log;
    maker->CreatePolygon2DColliderPoints();
    EXPECT_EQ(log.CountContaining("no EdgeCollider2D"), 1);
    EXPECT_EQ(poly->pathCount(), 2);
}

// Does without the fixture, whose SetUp runs a frame. No frame passes here, so the call has to
// find the filter and the colliders by itself. The resets at both ends keep the scene from mixing
// with that of other tests.
TEST(Mesh2DColliderMakerEarly, WorksWhenCalledBeforeItStarts) {
    Engine::Reset();
    SceneObject* object = Engine::CreateObject("Shape");
    object->AddComponent<MeshFilter>()->SetSharedMesh(SquareRing());
    PolygonCollider2D* poly = object->AddComponent<PolygonCollider2D>();
    object->AddComponent<EdgeCollider2D>();
    object->AddComponent<Mesh2DColliderMaker>()->CreatePolygon2DColliderPoints();
    EXPECT_EQ(poly->pathCount(), 2);
    Engine::Reset();
}

}  // namespace
