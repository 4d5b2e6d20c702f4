#include "platform/pathfinding/GridAStar.h"

#include <algorithm>

namespace {

// Min-heap on `key` over a plain vector.
template <class T>
void SiftUp(std::vector<T>& h, size_t i) {
    T item = h[i];
    while (i > 0) {
        size_t parent = (i - 1) / 2;
        if (h[parent].key <= item.key) break;
        h[i] = h[parent];
        i = parent;
    }
    h[i] = item;
}

template <class T>
T PopMin(std::vector<T>& h) {
    T top = h.front();
    T last = h.back();
    h.pop_back();
    size_t n = h.size();
    if (n == 0) return top;
    size_t i = 0;
    for (;;) {
        size_t c = 2 * i + 1;
        if (c >= n) break;
        if (c + 1 < n && h[c + 1].key < h[c].key) ++c;
        if (last.key <= h[c].key) break;
        h[i] = h[c];
        i = c;
    }
    h[i] = last;
    return top;
}

}  // namespace

void GridAStar::Prepare(int nodeCount) {
    size_t n = static_cast<size_t>(nodeCount);
    if (_g.size() != n) {
        _g.assign(n, 0);
        _parent.assign(n, -1);
        _seen.assign(n, 0);
        _closed.assign(n, 0);
        _search = 0;
    }
    if (++_search == 0) {  // wrapped after four billion searches: clear the stamps once
        std::fill(_seen.begin(), _seen.end(), 0);
        std::fill(_closed.begin(), _closed.end(), 0);
        _search = 1;
    }
}

uint32_t GridAStar::Heuristic(int x, int z) const {
    uint32_t dx = static_cast<uint32_t>(x > _goalX ? x - _goalX : _goalX - x);
    uint32_t dz = static_cast<uint32_t>(z > _goalZ ? z - _goalZ : _goalZ - z);
    uint32_t lo = std::min(dx, dz), hi = std::max(dx, dz);
    return kDiagonalCost * lo + kStraightCost * (hi - lo);
}

void GridAStar::Push(int node, uint32_t g) {
    uint32_t f = g + Heuristic(_graph->NodeX(node), _graph->NodeZ(node));
    _heap.push_back({(static_cast<uint64_t>(f) << 32) | (0xFFFFFFFFu - g), node});
    SiftUp(_heap, _heap.size() - 1);
}

void GridAStar::Begin(const GridGraph& graph, int start, int goal) {
    _graph = &graph;
    _start = start;
    _goal = goal;
    _expanded = 0;
    _heap.clear();
    int n = graph.nodeCount();
    if (start < 0 || goal < 0 || start >= n || goal >= n || !graph.IsWalkable(start) ||
        !graph.IsWalkable(goal)) {
        _status = Status::NoPath;
        return;
    }
    Prepare(n);
    _goalX = graph.NodeX(goal);
    _goalZ = graph.NodeZ(goal);
    _g[static_cast<size_t>(start)] = 0;
    _parent[static_cast<size_t>(start)] = -1;
    _seen[static_cast<size_t>(start)] = _search;
    Push(start, 0);
    _status = Status::Running;
}

GridAStar::Status GridAStar::Step(int maxExpansions) {
    if (_status != Status::Running) return _status;
    const GridGraph& graph = *_graph;
    const uint8_t* walkable = graph.walkableData();
    const int w = graph.width(), d = graph.depth();
    uint32_t* g = _g.data();
    int32_t* parent = _parent.data();
    uint32_t* seen = _seen.data();
    uint32_t* closed = _closed.data();
    const uint32_t search = _search;

    for (int budget = maxExpansions; budget > 0; --budget) {
        if (_heap.empty()) return _status = Status::NoPath;
        Open top = PopMin(_heap);
        const int node = top.node;
        if (closed[node] == search) continue;  // a stale entry left by a cheaper route
        const uint32_t gNode = 0xFFFFFFFFu - static_cast<uint32_t>(top.key & 0xFFFFFFFFu);
        if (gNode != g[node]) continue;
        closed[node] = search;
        ++_expanded;
        if (node == _goal) return _status = Status::Found;

        const int x = node % w, z = node / w;
        const bool left = x > 0 && walkable[node - 1];
        const bool right = x < w - 1 && walkable[node + 1];
        const bool down = z > 0 && walkable[node - w];
        const bool up = z < d - 1 && walkable[node + w];
        auto visit = [&](int next, uint32_t stepCost) {
            uint32_t cost = gNode + stepCost;
            if (closed[next] == search || (seen[next] == search && g[next] <= cost)) return;
            seen[next] = search;
            g[next] = cost;
            parent[next] = node;
            Push(next, cost);
        };
        if (left) visit(node - 1, kStraightCost);
        if (right) visit(node + 1, kStraightCost);
        if (down) visit(node - w, kStraightCost);
        if (up) visit(node + w, kStraightCost);
        // Diagonals only between two open sides: a path never squeezes past a blocked corner.
        if (left && down && walkable[node - w - 1]) visit(node - w - 1, kDiagonalCost);
        if (right && down && walkable[node - w + 1]) visit(node - w + 1, kDiagonalCost);
        if (left && up && walkable[node + w - 1]) visit(node + w - 1, kDiagonalCost);
        if (right && up && walkable[node + w + 1]) visit(node + w + 1, kDiagonalCost);
    }
    return _status;
}

GridAStar::Status GridAStar::Run(const GridGraph& graph, int start, int goal) {
    Begin(graph, start, goal);
    while (_status == Status::Running) Step(1 << 20);
    return _status;
}

std::vector<int> GridAStar::PathNodes() const {
    std::vector<int> out;
    if (_status != Status::Found) return out;
    for (int n = _goal; n >= 0; n = _parent[static_cast<size_t>(n)]) out.push_back(n);
    std::reverse(out.begin(), out.end());
    return out;
}

float GridAStar::PathLength() const {
    if (_status != Status::Found) return 0.f;
    return static_cast<float>(_g[static_cast<size_t>(_goal)]) / static_cast<float>(kStraightCost);
}
