#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "platform/log/Log.h"
#include "platform/pathfinding/PathfindingHost.h"
#include "platform/pathfinding/PathfindingSystem.h"
#include "platform/pathfinding/Seeker.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/EdgeCollider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "tests/platform/pathfinding/GridOracle.h"
#include "tests/support/EngineFixture.h"

namespace {

constexpr int kRimLayer = 11;
constexpr int kBotTrailLayer = 9;

// A 20 x 20 grid of unit nodes centred on the origin: node (x, z) sits at (x - 9.5, z - 9.5).
class PathfindingTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PathfindingSystem::SetObstacleLayerMask(PathfindingSystem::kDefaultObstacleLayers);
    }
    PathfindingSystem& System() { return PathfindingSystem::Get(); }
    void MakeGrid() { ASSERT_TRUE(System().Resize(20, 20, 1.f, Vector3::zero())); }

    SceneObject* Box(Vector2 center, Vector2 size, int layer) {
        SceneObject* o = Engine::CreateObject("obstacle");
        o->layer = layer;
        o->transform()->SetPosition({center.x, center.y, 0.f});
        auto* box = o->AddComponent<BoxCollider2D>();
        box->isTrigger = true;
        box->SetSize(size);
        return o;
    }
    bool WalkableAt(Vector3 p) {
        const GridGraph& g = System().graph();
        return g.IsWalkable(g.NodeAt(p));
    }
    // Steps frames until the request is answered.
    std::optional<Path> Await(uint64_t /*id*/, std::optional<Path>& slot, int maxFrames = 50) {
        for (int i = 0; i < maxFrames && !slot; ++i) Frame();
        return slot;
    }
    uint64_t Request(Vector3 a, Vector3 b, std::optional<Path>& slot) {
        return System().RequestPath(a, b, [&slot](const Path& p) { slot = p; });
    }
};

TEST_F(PathfindingTest, PathGoesAroundAWallThroughItsGap) {
    Box({0.f, 2.f}, {1.f, 16.f}, kRimLayer);  // x in [-0.5, 0.5], y in [-6, 10]
    MakeGrid();
    const GridGraph& g = System().graph();
    EXPECT_FALSE(WalkableAt({0.5f, 0.5f, 0.f}));
    EXPECT_FALSE(WalkableAt({-0.5f, -5.5f, 0.f}));
    EXPECT_TRUE(WalkableAt({0.5f, -6.5f, 0.f}));  // the gap
    EXPECT_TRUE(WalkableAt({1.5f, 5.5f, 0.f}));   // beside the wall

    std::optional<Path> got;
    uint64_t id = Request({-5.f, 5.f, 0.f}, {5.f, 5.f, 0.f}, got);
    EXPECT_FALSE(got) << "answered inside the request";
    ASSERT_TRUE(Await(id, got));
    ASSERT_FALSE(got->error) << got->errorLog;
    EXPECT_EQ(got->id, id);
    ASSERT_EQ(got->vectorPath.size(), got->nodes.size());
    EXPECT_EQ(got->nodes.front(), g.GetNearest({-5.f, 5.f, 0.f}).node);
    EXPECT_EQ(got->nodes.back(), g.GetNearest({5.f, 5.f, 0.f}).node);
    EXPECT_EQ(PathCost(g, got->nodes), OracleCost(g, got->nodes.front(), got->nodes.back()));
    float lowest = 100.f;
    for (size_t i = 0; i < got->nodes.size(); ++i) {
        EXPECT_EQ(got->vectorPath[i], g.NodePosition(got->nodes[i]));
        lowest = std::fmin(lowest, got->vectorPath[i].y);
    }
    EXPECT_LE(lowest, -6.5f);
}

TEST_F(PathfindingTest, NoPathSetsTheErrorFlag) {
    Box({0.f, 0.f}, {1.f, 30.f}, kRimLayer);  // cuts the board in two
    MakeGrid();
    std::optional<Path> got;
    uint64_t id = Request({-5.f, 5.f, 0.f}, {5.f, 5.f, 0.f}, got);
    ASSERT_TRUE(Await(id, got));
    EXPECT_TRUE(got->error);
    EXPECT_FALSE(got->errorLog.empty());
    EXPECT_TRUE(got->vectorPath.empty());

    // An empty graph, and a graph with no walkable node, fail the same way.
    Engine::Reset();
    std::optional<Path> empty;
    Await(Request({0.f, 0.f, 0.f}, {1.f, 1.f, 0.f}, empty), empty);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->error);
    Box({0.f, 0.f}, {50.f, 50.f}, kRimLayer);
    MakeGrid();
    std::optional<Path> blocked;
    Await(Request({0.f, 0.f, 0.f}, {1.f, 1.f, 0.f}, blocked), blocked);
    ASSERT_TRUE(blocked);
    EXPECT_TRUE(blocked->error);
}

TEST_F(PathfindingTest, UpdateInsideABoxPicksUpANewColliderThere) {
    MakeGrid();
    SceneObject* trail = Box({2.f, 2.f}, {1.f, 1.f}, kBotTrailLayer);
    SceneObject* elsewhere = Box({-6.f, -6.f}, {1.f, 1.f}, kBotTrailLayer);
    EXPECT_TRUE(WalkableAt({2.f, 2.f, 0.f}));  // not seen until a refresh or a scan

    System().UpdateGraphs(Bounds({2.f, 2.f, 0.f}, {0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(System().PendingGraphUpdates(), 1);
    EXPECT_TRUE(WalkableAt({2.f, 2.f, 0.f}));  // queued, not applied inside the call
    Frame();
    EXPECT_EQ(System().PendingGraphUpdates(), 0);
    // The collider spans [1.5, 2.5]: it touches the four cells around (2, 2).
    for (Vector3 p : {Vector3{1.5f, 1.5f}, Vector3{2.5f, 1.5f}, Vector3{1.5f, 2.5f}, Vector3{2.5f, 2.5f}})
        EXPECT_FALSE(WalkableAt(p)) << p.x << ", " << p.y;
    EXPECT_TRUE(WalkableAt({3.5f, 2.5f, 0.f}));
    EXPECT_TRUE(WalkableAt({-6.f, -6.f, 0.f}));  // outside the box: untouched

    // Paths now go around it.
    std::optional<Path> got;
    Await(Request({2.f, -5.f, 0.f}, {2.f, 8.f, 0.f}, got), got);
    ASSERT_TRUE(got && !got->error);
    for (const Vector3& p : got->vectorPath)
        EXPECT_FALSE(std::fabs(p.x - 2.f) < 1.f && std::fabs(p.y - 2.f) < 1.f);

    // Removing it and refreshing frees the cells again; the other one is picked up by a scan.
    Engine::Destroy(trail);
    Frame();
    System().UpdateGraphs(Bounds({2.f, 2.f, 0.f}, {0.5f, 0.5f, 0.5f}));
    Frame();
    EXPECT_TRUE(WalkableAt({2.5f, 2.5f, 0.f}));
    System().Scan();
    EXPECT_FALSE(WalkableAt({-6.f, -6.f, 0.f}));
    (void)elsewhere;
}

TEST_F(PathfindingTest, OnlyObstacleLayersBlock) {
    // The territories and the human's trail live on layer 0, the bots' trails on 9, the rim on 11.
    Box({-5.f, 0.f}, {1.f, 1.f}, 0);
    Box({0.f, 0.f}, {1.f, 1.f}, kBotTrailLayer);
    Box({5.f, 0.f}, {1.f, 1.f}, kRimLayer);
    Box({5.f, 5.f}, {1.f, 1.f}, 31);
    MakeGrid();
    EXPECT_TRUE(WalkableAt({-5.f, 0.f, 0.f}));
    EXPECT_FALSE(WalkableAt({0.f, 0.f, 0.f}));
    EXPECT_FALSE(WalkableAt({5.f, 0.f, 0.f}));
    EXPECT_TRUE(WalkableAt({5.f, 5.f, 0.f}));

    PathfindingSystem::SetObstacleLayerMask(1 << 0);
    System().Scan();
    EXPECT_FALSE(WalkableAt({-5.f, 0.f, 0.f}));
    EXPECT_TRUE(WalkableAt({0.f, 0.f, 0.f}));
}

TEST_F(PathfindingTest, NearestWalkableNodeLeavesTheObstacle) {
    // A no-go disc: a point inside it is pulled onto the closest free node, a free point stays on its own
    // node.
    SceneObject* o = Engine::CreateObject("no-go");
    o->layer = kRimLayer;
    o->transform()->SetPosition({3.f, 3.f, 0.f});
    o->AddComponent<CircleCollider2D>()->SetRadius(2.2f);
    MakeGrid();
    const GridGraph& g = System().graph();
    NearestNode inside = System().GetNearest({3.9f, 3.2f, 0.f});
    ASSERT_TRUE(inside);
    EXPECT_TRUE(g.IsWalkable(inside.node));
    // The disc blocks every cell its edge reaches; (5.5, 4.5) is the closest cell it misses.
    EXPECT_EQ(inside.position, Vector3(5.5f, 4.5f, 0.f));
    EXPECT_FALSE(
        Physics2D::OverlapCircle(Vector2{inside.position.x, inside.position.y}, 0.4f, 1 << kRimLayer));
    NearestNode any = System().GetNearest({3.9f, 3.2f, 0.f}, NearestConstraint::Any);
    EXPECT_EQ(any.position, Vector3(3.5f, 3.5f, 0.f));
    NearestNode free = System().GetNearest({-4.2f, 7.7f, 0.f});
    EXPECT_EQ(free.position, Vector3(-4.5f, 7.5f, 0.f));
}

TEST_F(PathfindingTest, ScanAgreesWithTestingEveryNodeOnRandomShapes) {
    // The scan skips empty blocks in one query; it must still match asking node by node.
    std::mt19937 rng(41);
    std::uniform_real_distribution<float> pos(-24.f, 24.f), len(0.2f, 9.f), turn(-1.f, 1.f);
    std::uniform_int_distribution<int> layerPick(0, 3);
    const int layers[] = {0, kBotTrailLayer, kRimLayer, 31};
    for (int i = 0; i < 40; ++i) {
        int layer = layers[layerPick(rng)];
        switch (i % 4) {
            case 0:
                Box({pos(rng), pos(rng)}, {len(rng), len(rng)}, layer);
                break;
            case 1: {
                SceneObject* o = Engine::CreateObject("disc");
                o->layer = layer;
                o->transform()->SetPosition({pos(rng), pos(rng), 0.f});
                o->AddComponent<CircleCollider2D>()->SetRadius(len(rng) * 0.5f);
                break;
            }
            case 2: {
                SceneObject* o = Engine::CreateObject("trail");
                o->layer = layer;
                auto* e = o->AddComponent<EdgeCollider2D>();
                e->SetEdgeRadius(0.5f);
                std::vector<Vector2> pts{{pos(rng), pos(rng)}};
                for (int k = 0; k < 12; ++k) pts.push_back(pts.back() + Vector2{turn(rng), turn(rng)} * 2.f);
                e->SetPoints(pts);
                break;
            }
            default: {
                // A ring: a square with a square hole.
                SceneObject* o = Engine::CreateObject("ring");
                o->layer = layer;
                auto* poly = o->AddComponent<PolygonCollider2D>();
                Vector2 c{pos(rng), pos(rng)};
                float r = len(rng) + 2.f, h = r * 0.5f;
                poly->SetPathCount(2);
                poly->SetPath(
                    0, {c + Vector2{-r, -r}, c + Vector2{r, -r}, c + Vector2{r, r}, c + Vector2{-r, r}});
                poly->SetPath(
                    1, {c + Vector2{-h, -h}, c + Vector2{h, -h}, c + Vector2{h, h}, c + Vector2{-h, h}});
                break;
            }
        }
    }
    ASSERT_TRUE(System().Resize(45, 37, 1.3f, {0.7f, -0.4f, 0.f}));
    const GridGraph& g = System().graph();
    const float side = g.nodeSize() * 0.999f;  // the cell, less a hair
    int blocked = 0;
    for (int n = 0; n < g.nodeCount(); ++n) {
        Vector3 p = g.NodePosition(n);
        bool hit =
            Physics2D::OverlapBox({p.x, p.y}, {side, side}, 0.f, PathfindingSystem::kDefaultObstacleLayers);
        ASSERT_EQ(g.IsWalkable(n), !hit) << "node " << n;
        blocked += hit;
    }
    EXPECT_GT(blocked, 50);
    EXPECT_LT(blocked, g.nodeCount() - 50);
}

TEST_F(PathfindingTest, ResizeRescansAndBadInputIsRefused) {
    LogCapture log;
    MakeGrid();
    Box({30.f, 0.f}, {2.f, 2.f}, kRimLayer);  // outside the first grid
    ASSERT_TRUE(System().Resize(50, 10, 2.f, {10.f, 0.f, 0.f}));
    EXPECT_EQ(System().graph().nodeCount(), 500);
    EXPECT_FALSE(WalkableAt({30.f, 0.f, 0.f}));
    EXPECT_FALSE(System().Resize(-1, 10, 2.f, {}));
    EXPECT_FALSE(System().Resize(10, 10, 2.f, {NAN, 0.f, 0.f}));
    EXPECT_EQ(System().graph().nodeCount(), 500);
    System().UpdateGraphs(Bounds({NAN, 0.f, 0.f}, {1.f, 1.f, 1.f}));
    EXPECT_EQ(System().PendingGraphUpdates(), 0);
    std::optional<Path> got;
    Await(Request({NAN, 0.f, 0.f}, {1.f, 1.f, 0.f}, got), got);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->error);
    EXPECT_GE(log.Count(LogLevel::Error), 2);
    EXPECT_GE(log.Count(LogLevel::Warning), 2);
}

TEST_F(PathfindingTest, LongSearchesAreSpreadOverFrames) {
    // A serpentine of walls: the search has to visit most of a large grid.
    ASSERT_TRUE(System().Resize(150, 150, 1.f, Vector3::zero()));
    for (int i = 0; i < 14; ++i) {
        float x = -70.f + 10.f * static_cast<float>(i);
        float y = (i % 2 == 0) ? 5.f : -5.f;
        Box({x, y}, {1.f, 140.f}, kRimLayer);
    }
    System().Scan();
    System().maxFrameTimeMs = 0.f;  // one slice per frame
    std::optional<Path> got;
    Request({-74.f, 0.f, 0.f}, {74.f, 0.f, 0.f}, got);
    int frames = 0;
    while (!got && frames < 2000) {
        Frame();
        ++frames;
    }
    ASSERT_TRUE(got);
    ASSERT_FALSE(got->error);
    EXPECT_GT(frames, 5);  // one slice a frame: the jumps over this serpentine take nine
    const GridGraph& g = System().graph();
    EXPECT_EQ(PathCost(g, got->nodes), OracleCost(g, got->nodes.front(), got->nodes.back()));
}

TEST_F(PathfindingTest, RequestsAreAnsweredInOrderAndCanBeCancelled) {
    MakeGrid();
    std::vector<uint64_t> order;
    auto note = [&](const Path& p) { order.push_back(p.id); };
    uint64_t a = System().RequestPath({-9.f, -9.f, 0.f}, {9.f, 9.f, 0.f}, note);
    uint64_t b = System().RequestPath({0.f, 0.f, 0.f}, {1.f, 1.f, 0.f}, note);
    uint64_t c = System().RequestPath({5.f, 0.f, 0.f}, {-5.f, 0.f, 0.f}, note);
    System().CancelPath(b);
    EXPECT_FALSE(System().IsPending(b));
    EXPECT_EQ(System().PendingPaths(), 2);
    Frames(3);
    EXPECT_EQ(order, (std::vector<uint64_t>{a, c}));

    // A request from an object destroyed before the answer gets none.
    SceneObject* owner = Engine::CreateObject("bot");
    int calls = 0;
    System().RequestPath(
        {0.f, 0.f, 0.f}, {3.f, 3.f, 0.f}, [&](const Path&) { ++calls; }, owner);
    Engine::DestroyImmediate(owner);
    Frames(3);
    EXPECT_EQ(calls, 0);
}

TEST_F(PathfindingTest, SeekerKeepsOneRequestAndGoesQuietWhenDestroyed) {
    MakeGrid();
    SceneObject* bot = Engine::CreateObject("bot");
    Seeker* seeker = bot->AddComponent<Seeker>();
    std::vector<Vector3> ends;
    auto onPath = [&](const Path& p) { ends.push_back(p.endPoint); };
    seeker->StartPath({0.f, 0.f, 0.f}, {5.f, 5.f, 0.f}, onPath);
    seeker->StartPath({0.f, 0.f, 0.f}, {-5.f, 5.f, 0.f}, onPath);  // the hunt changed its mind
    EXPECT_FALSE(seeker->IsDone());
    Frames(2);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], Vector3(-5.f, 5.f, 0.f));
    EXPECT_TRUE(seeker->IsDone());
    EXPECT_FALSE(seeker->lastPath().error);

    seeker->StartPath({0.f, 0.f, 0.f}, {5.f, -5.f, 0.f}, onPath);
    Engine::DestroyImmediate(bot);
    Frames(3);
    EXPECT_EQ(ends.size(), 1u);
}

// Stands in for the game's global routine host.
class GlobalHost : public Component {};

TEST_F(PathfindingTest, ProcessingRunsOnTheGivenHostAndFallsBackWhenItGoes) {
    MakeGrid();
    SceneObject* hostObject = Engine::CreateObject("CoroutineRunner");
    auto* host = hostObject->AddComponent<GlobalHost>();
    System().SetRoutineHost(host);
    EXPECT_EQ(System().RoutineHost(), host);
    Frame();
    EXPECT_TRUE(Engine::FindObjectsOfType<PathfindingHost>().empty());  // no host of its own needed

    std::optional<Path> first;
    Await(Request({0.f, 0.f, 0.f}, {4.f, 4.f, 0.f}, first), first);
    EXPECT_TRUE(first && !first->error);

    // The host disappears: the work still gets done, on a host the system makes itself.
    Engine::Destroy(hostObject);
    Frame();
    std::optional<Path> second;
    Await(Request({0.f, 0.f, 0.f}, {-4.f, 4.f, 0.f}, second), second);
    EXPECT_TRUE(second && !second->error);
    EXPECT_EQ(Engine::FindObjectsOfType<PathfindingHost>().size(), 1u);
}

}  // namespace
