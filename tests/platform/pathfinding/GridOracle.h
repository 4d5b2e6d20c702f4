/*
 * Gives the path tests an independent measure: one function finds the cheapest cost without any
 * heuristic, the other prices a path that a search returned. Both take their step costs from
 * GridAStar, so the numbers can be compared directly, and both report failure as UINT32_MAX. They
 * check the move rules for themselves, so a mistake in the search is not repeated here.
 */
#pragma once
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <queue>
#include <vector>

#include "platform/pathfinding/GridAStar.h"
#include "platform/pathfinding/GridGraph.h"

// Plain Dijkstra with the same moves and costs as the A* (8 neighbours, no corner cutting): the
// cost of the cheapest path, or UINT32_MAX when there is none.
inline uint32_t OracleCost(const GridGraph& g, int start, int goal) {
    const uint32_t inf = std::numeric_limits<uint32_t>::max();
    if (!g.IsWalkable(start) || !g.IsWalkable(goal)) return inf;
    std::vector<uint32_t> dist(static_cast<size_t>(g.nodeCount()), inf);
    using Item = std::pair<uint32_t, int>;
    // std::greater turns the queue into a min-heap. Pairs compare by cost first, so the cheapest
    // open node comes out next.
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    dist[static_cast<size_t>(start)] = 0;
    open.push({0, start});
    while (!open.empty()) {
        auto [d, n] = open.top();
        open.pop();
        // A node is pushed again whenever its cost drops. Older entries stay queued and are
        // skipped here, since their cost no longer matches.
        if (d != dist[static_cast<size_t>(n)]) continue;
        // Step costs are not negative, so the goal's cost is final when it leaves the queue,
        // though not yet when it is first pushed.
        if (n == goal) return d;
        int x = g.NodeX(n), z = g.NodeZ(n);
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dz) continue;
                int nx = x + dx, nz = z + dz;
                if (!g.InGrid(nx, nz) || !g.IsWalkable(g.NodeIndex(nx, nz))) continue;
                // Both side cells must be free. They need no InGrid test, because each mixes
                // coordinates of two nodes already inside the grid.
                if (dx && dz &&
                    (!g.IsWalkable(g.NodeIndex(x + dx, z)) || !g.IsWalkable(g.NodeIndex(x, z + dz))))
                    continue;
                uint32_t nd = d + (dx && dz ? GridAStar::kDiagonalCost : GridAStar::kStraightCost);
                if (nd < dist[static_cast<size_t>(g.NodeIndex(nx, nz))]) {
                    dist[static_cast<size_t>(g.NodeIndex(nx, nz))] = nd;
                    open.push({nd, g.NodeIndex(nx, nz)});
                }
            }
    }
    return inf;
}

// Cost of a node path under the same rules, or UINT32_MAX if a step is not a legal move.
inline uint32_t PathCost(const GridGraph& g, const std::vector<int>& nodes) {
    const uint32_t bad = std::numeric_limits<uint32_t>::max();
    uint32_t cost = 0;
    // Starts at 0 so that the first node is tested for walkability too. A single walkable node
    // costs 0, and so does an empty list.
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!g.IsWalkable(nodes[i])) return bad;
        if (i == 0) continue;
        int ax = g.NodeX(nodes[i - 1]), az = g.NodeZ(nodes[i - 1]);
        int bx = g.NodeX(nodes[i]), bz = g.NodeZ(nodes[i]);
        int dx = bx - ax, dz = bz - az;
        // Rejects jumps over cells and also a node repeated in a row.
        if (std::abs(dx) > 1 || std::abs(dz) > 1 || (!dx && !dz)) return bad;
        if (dx && dz) {
            if (!g.IsWalkable(g.NodeIndex(ax + dx, az)) || !g.IsWalkable(g.NodeIndex(ax, az + dz)))
                return bad;
            cost += GridAStar::kDiagonalCost;
        } else {
            cost += GridAStar::kStraightCost;
        }
    }
    return cost;
}
