#pragma once
#include <cstdint>
#include <vector>

#include "platform/pathfinding/GridGraph.h"

// A* over a GridGraph: 8-connected, a diagonal step only when both cells beside it are walkable
// (no cutting corners), octile distance as the heuristic. Costs are integers (1000 straight,
// 1414 diagonal) so the search is exact and repeatable. Every per-node array is flat and stamped
// with the search number, so starting a search clears nothing; the open set is a binary heap.
// A search can be run in slices (Step) so that a long one spreads over frames.
class GridAStar {
public:
    enum class Status { Idle, Running, Found, NoPath };

    static constexpr uint32_t kStraightCost = 1000;
    static constexpr uint32_t kDiagonalCost = 1414;

    // Starts a search between two walkable nodes of `graph` (the graph must outlive it).
    void Begin(const GridGraph& graph, int start, int goal);
    // Expands up to `maxExpansions` nodes; Running while undecided.
    Status Step(int maxExpansions);
    // The whole search at once.
    Status Run(const GridGraph& graph, int start, int goal);
    Status status() const { return _status; }
    // The nodes from start to goal, after Found.
    std::vector<int> PathNodes() const;
    // Cost of the path found, in node sizes.
    float PathLength() const;
    int Expanded() const { return _expanded; }
    // Forgets the current search (the graph changed shape).
    void Abort() { _status = Status::Idle; }

private:
    struct Open {
        uint64_t key;  // f in the high bits; among equal f the larger g pops first
        int32_t node;
    };
    void Push(int node, uint32_t g);
    uint32_t Heuristic(int x, int z) const;
    void Prepare(int nodeCount);

    const GridGraph* _graph = nullptr;
    Status _status = Status::Idle;
    int _start = -1;
    int _goal = -1;
    int _goalX = 0;
    int _goalZ = 0;
    int _expanded = 0;
    uint32_t _search = 0;
    std::vector<uint32_t> _g;
    std::vector<int32_t> _parent;
    std::vector<uint32_t> _seen;    // == _search: _g and _parent are valid this search
    std::vector<uint32_t> _closed;  // == _search: expanded this search
    std::vector<Open> _heap;
};
