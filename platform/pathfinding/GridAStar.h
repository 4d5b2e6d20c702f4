#pragma once
#include <cstdint>
#include <vector>

#include "platform/pathfinding/GridGraph.h"

// A* over a GridGraph: 8-connected, a diagonal step only when both cells beside it are walkable
// (no cutting corners), octile distance as the heuristic. Costs are integers (1000 straight,
// 1414 diagonal) so the search is exact and repeatable.
//
// Every step costs the same on this grid, so the search jumps: from a node it runs straight or
// diagonally until a wall opens up beside the line (a node some optimal path must turn at) or
// the goal, and only such nodes enter the open set. The paths cost exactly what a node-by-node
// A* finds. Every per-node array is flat and stamped with the search number, so starting a
// search clears nothing; the open set is a binary heap. A search can be run in slices (Step) so
// that a long one spreads over frames.
class GridAStar {
public:
    enum class Status { Idle, Running, Found, NoPath };

    static constexpr uint32_t kStraightCost = 1000;
    static constexpr uint32_t kDiagonalCost = 1414;

    // Starts a search between two walkable nodes of `graph` (the graph must outlive it).
    void Begin(const GridGraph& graph, int start, int goal);
    // Expands up to `maxExpansions` nodes (every eight cells a jump runs over count as one more);
    // Running while undecided.
    Status Step(int maxExpansions);
    // The whole search at once.
    Status Run(const GridGraph& graph, int start, int goal);
    // The same search node by node, every neighbour through the open set: the straightforward
    // form the jumping search is checked and measured against. Same costs, maybe another of the
    // equally cheap paths.
    Status RunReference(const GridGraph& graph, int start, int goal);
    Status status() const { return _status; }
    // Every node from start to goal, after Found (each step to a neighbour).
    std::vector<int> PathNodes() const;
    // Cost of the path found, in node sizes.
    float PathLength() const;
    // Nodes taken off the open set (turning points only).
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
    bool Free(int x, int z) const {
        return static_cast<unsigned>(x) < static_cast<unsigned>(_width) &&
               static_cast<unsigned>(z) < static_cast<unsigned>(_depth) && _walkable[z * _width + x];
    }
    // The first node from (x, z) on, going (dx, dz), that the search must stop at; -1 if none.
    int JumpStraight(int x, int z, int dx, int dz) const;
    int JumpDiagonal(int x, int z, int dx, int dz) const;
    // Jumps from `node` towards (dx, dz) and records what it reaches.
    void Explore(int node, int x, int z, int dx, int dz, uint32_t gNode);
    // Records a route to `next` costing `cost` if it is the cheapest so far.
    void Reach(int next, int from, uint32_t cost);
    Status StepNodes(int maxExpansions);
    // Takes the best open node and closes it (node -1: a stale entry). False once the search is
    // decided: the goal came off, or nothing is left.
    bool PopOpen(int& node, uint32_t& gNode);

    const GridGraph* _graph = nullptr;
    const uint8_t* _walkable = nullptr;
    int _width = 0;
    int _depth = 0;
    Status _status = Status::Idle;
    bool _jumping = true;
    int _start = -1;
    int _goal = -1;
    int _goalX = 0;
    int _goalZ = 0;
    int _expanded = 0;
    mutable int64_t _scanned = 0;  // cells the jumps of the current expansion ran over
    uint32_t _search = 0;
    std::vector<uint32_t> _g;
    std::vector<int32_t> _parent;   // the turning point the node was reached from
    std::vector<uint32_t> _seen;    // == _search: _g and _parent are valid this search
    std::vector<uint32_t> _closed;  // == _search: expanded this search
    std::vector<Open> _heap;
};
