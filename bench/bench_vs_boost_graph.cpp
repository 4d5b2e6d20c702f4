// Grid A* against Boost.Graph's astar_search on the same 200 x 200 grids and request pairs: the
// grid as a compressed-sparse-row graph with the same moves (8 neighbours, no cutting corners),
// the same integer costs and the same octile heuristic. Both sides run request by request,
// interleaved (with the node-by-node search as it was before jumping); every path cost is compared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/graph/astar_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <cstdint>
#include <utility>
#include <vector>

#include "bench/BenchGrids.h"
#include "bench/BenchSupport.h"
#include "platform/pathfinding/GridAStar.h"

namespace {

struct EdgeCost {
    uint32_t cost;
};
using CsrGraph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, EdgeCost>;
using Vertex = boost::graph_traits<CsrGraph>::vertex_descriptor;

// Vertex numbers are the grid's node indices, so the request pairs need no translation. Blocked
// cells keep their vertex but get no edges in or out. The two vectors grow in step: entry i of
// costs belongs to entry i of edges.
CsrGraph ToCsr(const GridGraph& g) {
    std::vector<std::pair<int, int>> edges;
    std::vector<EdgeCost> costs;
    const int w = g.width(), d = g.depth();
    for (int z = 0; z < d; ++z)
        for (int x = 0; x < w; ++x) {
            int n = g.NodeIndex(x, z);
            if (!g.IsWalkable(n)) continue;
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!dx && !dz) continue;
                    int nx = x + dx, nz = z + dz;
                    if (!g.InGrid(nx, nz) || !g.IsWalkable(g.NodeIndex(nx, nz))) continue;
                    // A diagonal needs both cells beside it open: from (2, 2) to (3, 3), cells (3,
                    // 2) and (2, 3) must be walkable. Neither needs an InGrid test, since x + dx
                    // and z + dz have just passed it.
                    if (dx && dz &&
                        (!g.IsWalkable(g.NodeIndex(x + dx, z)) || !g.IsWalkable(g.NodeIndex(x, z + dz))))
                        continue;
                    edges.emplace_back(n, g.NodeIndex(nx, nz));
                    costs.push_back({dx && dz ? GridAStar::kDiagonalCost : GridAStar::kStraightCost});
                }
        }
    // With edges_are_sorted Boost takes the edges as they come, so they must be ordered by source
    // vertex. The z-then-x loops give that order when node indices run row by row, the layout
    // Octile also relies on.
    return CsrGraph(boost::edges_are_sorted, edges.begin(), edges.end(), costs.begin(),
                    static_cast<size_t>(g.nodeCount()));
}

class Octile : public boost::astar_heuristic<CsrGraph, uint32_t> {
public:
    Octile(int width, int goal) : _w(width), _gx(goal % width), _gz(goal / width) {}
    // The cost across an open grid: diagonals for the shorter axis, straight steps for the rest.
    // With dx = 5 and dz = 2 that is 2 diagonals and 3 straights. It never overestimates as long
    // as a diagonal costs no more than two straights.
    uint32_t operator()(Vertex v) const {
        int x = static_cast<int>(v) % _w, z = static_cast<int>(v) / _w;
        uint32_t dx = static_cast<uint32_t>(std::abs(x - _gx)), dz = static_cast<uint32_t>(std::abs(z - _gz));
        uint32_t lo = std::min(dx, dz), hi = std::max(dx, dz);
        return GridAStar::kDiagonalCost * lo + GridAStar::kStraightCost * (hi - lo);
    }

private:
    int _w, _gx, _gz;
};

// astar_search offers no flag or return value for stopping early, so an exception carries control
// out of it.
struct GoalReached {};
class StopAtGoal : public boost::default_astar_visitor {
public:
    explicit StopAtGoal(Vertex goal) : _goal(goal) {}
    // Called when a vertex leaves the queue, not when it is first reached. By then its distance is
    // final, given a consistent heuristic; stopping on discovery could report a dearer path.
    void examine_vertex(Vertex v, const CsrGraph&) {
        if (v == _goal) throw GoalReached{};
    }

private:
    Vertex _goal;
};

class BoostSearch {
public:
    // Keeps a reference, so the graph must outlive the search. The maps are sized once and reused;
    // astar_search resets them at the start of each run.
    explicit BoostSearch(const CsrGraph& g)
        : _g(g),
          _pred(boost::num_vertices(g)),
          _dist(boost::num_vertices(g)),
          _cost(boost::num_vertices(g)) {}
    // The path cost, or UINT32_MAX when the goal is out of reach.
    uint32_t Run(int width, int start, int goal) {
        Vertex s = static_cast<Vertex>(start), t = static_cast<Vertex>(goal);
        try {
            boost::astar_search(_g, s, Octile(width, goal),
                                boost::predecessor_map(_pred.data())
                                    .distance_map(_dist.data())
                                    .rank_map(_cost.data())
                                    .weight_map(boost::get(&EdgeCost::cost, _g))
                                    .distance_inf(UINT32_MAX)
                                    .distance_zero(0u)
                                    .visitor(StopAtGoal(t)));
        } catch (const GoalReached&) {
            return _dist[t];
        }
        return UINT32_MAX;
    }

private:
    const CsrGraph& _g;
    std::vector<Vertex> _pred;
    std::vector<uint32_t> _dist, _cost;
};

void BM_GridAStarVersusBoost(benchmark::State& state) {
    bench::GridScenario& sc = bench::Grids(static_cast<int>(state.range(0)));
    CsrGraph csr = ToCsr(sc.grid);
    BoostSearch boostSearch(csr);
    GridAStar ours, before;
    std::vector<double> to, tb, tn;
    int mismatches = 0;
    for (auto _ : state) {
        for (auto [a, b] : sc.pairs) {
            GridAStar::Status s = GridAStar::Status::Idle;
            uint32_t reference = 0;
            to.push_back(bench::TimeUs([&] { s = ours.Run(sc.grid, a, b); }));
            tb.push_back(bench::TimeUs([&] { reference = boostSearch.Run(sc.grid.width(), a, b); }));
            tn.push_back(bench::TimeUs([&] { before.RunReference(sc.grid, a, b); }));
            // PathLength counts in straight steps, so scaling by kStraightCost brings back the
            // integer cost. Adding 0.5 rounds to nearest, as a product just under a whole number
            // would otherwise truncate to one less. No path becomes UINT32_MAX, the value
            // BoostSearch::Run gives, so two failures count as a match.
            uint32_t cost = s == GridAStar::Status::Found
                                ? static_cast<uint32_t>(ours.PathLength() * GridAStar::kStraightCost + 0.5f)
                                : UINT32_MAX;
            if (cost != reference) ++mismatches;
        }
    }
    bench::ReportRow(state, bench::Median(to), bench::Median(tb), 0.3);
    state.counters["cost_mismatches"] = mismatches;
    // The node-by-node search the jumps replaced, on the same requests.
    state.counters["node_by_node_ratio"] = bench::Median(tn) / bench::Median(tb);
    state.SetLabel(state.range(0) == 0 ? "20 % blocked" : "35 % blocked");
}
BENCHMARK(BM_GridAStarVersusBoost)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
