// Grid path-finding on the default board size (200 x 200 nodes of size 2): A* per random request
// (median) next to a plain Dijkstra and the node-by-node A* on the same grids and pairs, and the
// cost of scanning and refreshing the graph against a board-shaped physics world.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <queue>
#include <random>
#include <vector>

#include "bench/BenchGrids.h"
#include "bench/BenchSupport.h"
#include "platform/pathfinding/GridAStar.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/PathfindingSystem.h"
#include "platform/physics2d/EdgeCollider2D.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "platform/scene/Scene.h"

namespace {

using bench::Grids;
using bench::GridScenario;
using bench::Median;
using bench::TimeUs;
constexpr int kSide = bench::kGridSide;

// The straightforward reference: Dijkstra with std::priority_queue, same moves and costs,
// stopping when the goal is settled.
class Dijkstra {
public:
    bool Run(const GridGraph& g, int start, int goal) {
        const uint32_t inf = UINT32_MAX;
        _dist.assign(static_cast<size_t>(g.nodeCount()), inf);
        _parent.assign(static_cast<size_t>(g.nodeCount()), -1);
        using Item = std::pair<uint32_t, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        _dist[static_cast<size_t>(start)] = 0;
        open.push({0, start});
        while (!open.empty()) {
            auto [d, n] = open.top();
            open.pop();
            if (d != _dist[static_cast<size_t>(n)]) continue;
            if (n == goal) return true;
            int x = g.NodeX(n), z = g.NodeZ(n);
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!dx && !dz) continue;
                    int nx = x + dx, nz = z + dz;
                    if (!g.InGrid(nx, nz) || !g.IsWalkable(g.NodeIndex(nx, nz))) continue;
                    if (dx && dz &&
                        (!g.IsWalkable(g.NodeIndex(x + dx, z)) || !g.IsWalkable(g.NodeIndex(x, z + dz))))
                        continue;
                    uint32_t nd = d + (dx && dz ? GridAStar::kDiagonalCost : GridAStar::kStraightCost);
                    size_t m = static_cast<size_t>(g.NodeIndex(nx, nz));
                    if (nd < _dist[m]) {
                        _dist[m] = nd;
                        _parent[m] = n;
                        open.push({nd, static_cast<int>(m)});
                    }
                }
        }
        return false;
    }

private:
    std::vector<uint32_t> _dist;
    std::vector<int> _parent;
};

// One random request per iteration; the counters give the median over the requests timed.
void BM_AStarRequest(benchmark::State& state) {
    GridScenario& sc = Grids(static_cast<int>(state.range(0)));
    GridAStar search;
    std::vector<double> times;
    size_t i = 0, found = 0;
    for (auto _ : state) {
        auto [a, b] = sc.pairs[i++ % sc.pairs.size()];
        times.push_back(TimeUs([&] { found += search.Run(sc.grid, a, b) == GridAStar::Status::Found; }));
        benchmark::DoNotOptimize(search.Expanded());
    }
    state.counters["median_us"] = Median(times);
    state.counters["found_share"] = static_cast<double>(found) / static_cast<double>(times.size());
}
BENCHMARK(BM_AStarRequest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DijkstraRequest(benchmark::State& state) {
    GridScenario& sc = Grids(static_cast<int>(state.range(0)));
    Dijkstra search;
    std::vector<double> times;
    size_t i = 0;
    for (auto _ : state) {
        auto [a, b] = sc.pairs[i++ % sc.pairs.size()];
        times.push_back(TimeUs([&] { benchmark::DoNotOptimize(search.Run(sc.grid, a, b)); }));
    }
    state.counters["median_us"] = Median(times);
}
BENCHMARK(BM_DijkstraRequest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Both searches over the same pairs, request by request: the medians and their ratio.
void BM_AStarVersusDijkstra(benchmark::State& state) {
    GridScenario& sc = Grids(static_cast<int>(state.range(0)));
    GridAStar astar;
    Dijkstra dijkstra;
    std::vector<double> ta, td;
    for (auto _ : state) {
        for (auto [a, b] : sc.pairs) {
            ta.push_back(TimeUs([&] { astar.Run(sc.grid, a, b); }));
            td.push_back(TimeUs([&] { benchmark::DoNotOptimize(dijkstra.Run(sc.grid, a, b)); }));
        }
    }
    double ma = Median(ta), md = Median(td);
    state.counters["astar_median_us"] = ma;
    state.counters["dijkstra_median_us"] = md;
    state.counters["dijkstra_over_astar"] = ma > 0.0 ? md / ma : 0.0;
}
BENCHMARK(BM_AStarVersusDijkstra)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The jumping search against the node-by-node one it replaced, request by request.
void BM_JumpingVersusNodeByNode(benchmark::State& state) {
    GridScenario& sc = Grids(static_cast<int>(state.range(0)));
    GridAStar jumping, nodes;
    std::vector<double> tj, tn;
    for (auto _ : state) {
        for (auto [a, b] : sc.pairs) {
            tj.push_back(TimeUs([&] { jumping.Run(sc.grid, a, b); }));
            tn.push_back(TimeUs([&] { nodes.RunReference(sc.grid, a, b); }));
        }
    }
    bench::ReportRow(state, Median(tj), Median(tn), 1.0);
}
BENCHMARK(BM_JumpingVersusNodeByNode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The classic board: the rim ring (radius 101, 667 points) inside a rectangle 20 units outside
// the board on layer 11, and 13 bot trails of 200 points on layer 9.
void BuildBoard() {
    Engine::Reset();
    SceneObject* board = Engine::CreateObject("board");
    board->layer = 11;
    auto* rim = board->AddComponent<PolygonCollider2D>();
    rim->isTrigger = true;
    std::vector<Vector2> ring;
    for (int j = 0; j < 667; ++j) {
        float phi = static_cast<float>(j + 1) * 2.f * Maths::PI * 0.15f / 100.5f;
        ring.push_back({101.f * std::cos(phi), 101.f * std::sin(phi)});
    }
    rim->SetPathCount(2);
    rim->SetPath(0, {{-120.f, -120.f}, {-120.f, 120.f}, {120.f, 120.f}, {120.f, -120.f}});
    rim->SetPath(1, ring);
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> start(-60.f, 60.f), turn(-0.3f, 0.3f);
    for (int t = 0; t < 13; ++t) {
        SceneObject* o = Engine::CreateObject("trail");
        o->layer = 9;
        auto* edge = o->AddComponent<EdgeCollider2D>();
        edge->isTrigger = true;
        edge->SetEdgeRadius(0.5f);
        std::vector<Vector2> pts;
        Vector2 p{start(rng), start(rng)};
        float heading = turn(rng) * 20.f;
        for (int k = 0; k < 200; ++k) {
            heading += turn(rng);
            p = p + Vector2{std::cos(heading), std::sin(heading)} * 0.5f;
            pts.push_back(p);
        }
        edge->SetPoints(pts);
    }
}

void BM_ScanDefaultBoard(benchmark::State& state) {
    BuildBoard();
    PathfindingSystem& sys = PathfindingSystem::Get();
    sys.Resize(kSide, kSide, 2.f, Vector3::zero());
    for (auto _ : state) sys.Scan();
    state.counters["walkable"] = sys.graph().WalkableCount();
    Engine::Reset();
}
BENCHMARK(BM_ScanDefaultBoard)->Unit(benchmark::kMillisecond);

// One trail stretch's refresh: a 0.5 box, as queued every time a trail grows.
void BM_RefreshHalfUnitBox(benchmark::State& state) {
    BuildBoard();
    PathfindingSystem& sys = PathfindingSystem::Get();
    sys.Resize(kSide, kSide, 2.f, Vector3::zero());
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> c(-90.f, 90.f);
    for (auto _ : state) {
        sys.UpdateGraphs(Bounds({c(rng), c(rng), 0.f}, {0.5f, 0.5f, 0.5f}));
        sys.FlushGraphUpdates();
    }
    Engine::Reset();
}
BENCHMARK(BM_RefreshHalfUnitBox)->Unit(benchmark::kMicrosecond);

// Requests between random points of the scanned board, through the system (nearest nodes and all).
void BM_BoardRequestThroughSystem(benchmark::State& state) {
    BuildBoard();
    PathfindingSystem& sys = PathfindingSystem::Get();
    sys.Resize(kSide, kSide, 2.f, Vector3::zero());
    sys.maxFrameTimeMs = 1000.f;
    std::mt19937 rng(8);
    std::uniform_real_distribution<float> angle(0.f, 2.f * Maths::PI), radius(0.f, 95.f);
    auto point = [&] {
        float a = angle(rng), r = radius(rng);
        return Vector3{r * std::cos(a), r * std::sin(a), 0.f};
    };
    int answered = 0;
    for (auto _ : state) {
        sys.RequestPath(point(), point(), [&](const Path&) { ++answered; });
        Engine::Step(1.f / 60.f);
    }
    state.counters["answered"] = answered;
    Engine::Reset();
}
BENCHMARK(BM_BoardRequestThroughSystem)->Unit(benchmark::kMicrosecond);

}  // namespace
