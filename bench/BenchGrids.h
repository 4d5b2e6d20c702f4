#pragma once
// The path-finding benchmarks' grids: the default board size (200 x 200 nodes of size 2) with
// random rectangular obstacles, and random request pairs between walkable nodes.
#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "platform/pathfinding/GridGraph.h"

namespace bench {

constexpr int kGridSide = 200;
constexpr int kGridPairs = 400;

// Random rectangles (1 to 8 cells a side) until about `share` of the cells are blocked.
inline GridGraph RandomGrid(uint32_t seed, double share) {
    GridGraph g;
    g.SetDimensions(kGridSide, kGridSide, 2.f, Vector3::zero());
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pos(0, kGridSide - 1), len(1, 8);
    int blocked = 0;
    while (blocked < share * g.nodeCount()) {
        int x0 = pos(rng), z0 = pos(rng), w = len(rng), d = len(rng);
        for (int z = z0; z < std::min(kGridSide, z0 + d); ++z)
            for (int x = x0; x < std::min(kGridSide, x0 + w); ++x) {
                int n = g.NodeIndex(x, z);
                if (g.IsWalkable(n)) {
                    g.SetWalkable(n, false);
                    ++blocked;
                }
            }
    }
    return g;
}

inline std::vector<std::pair<int, int>> RandomPairs(const GridGraph& g, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pick(0, g.nodeCount() - 1);
    std::vector<std::pair<int, int>> pairs;
    while (static_cast<int>(pairs.size()) < kGridPairs) {
        int a = pick(rng), b = pick(rng);
        if (g.IsWalkable(a) && g.IsWalkable(b)) pairs.emplace_back(a, b);
    }
    return pairs;
}

struct GridScenario {
    GridGraph grid;
    std::vector<std::pair<int, int>> pairs;
};

// 0: a fifth of the board blocked; 1: over a third.
inline GridScenario& Grids(int which) {
    static GridScenario s[2] = {{RandomGrid(11, 0.2), {}}, {RandomGrid(23, 0.35), {}}};
    if (s[which].pairs.empty()) s[which].pairs = RandomPairs(s[which].grid, 5 + which);
    return s[which];
}

}  // namespace bench
