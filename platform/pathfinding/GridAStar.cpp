/*
 * Searches a grid for the cheapest eight-way path with A*, in slices that can be spread over time.
 * Begin sets up a search, Step advances it within a budget, and PathNodes and PathLength read the
 * result once the status is Found. Step normally jumps along straight and diagonal runs and queues
 * only turning points, while RunReference expands neighbour by neighbour; both share the heap,
 * PopOpen and Reach. Cells are numbered z * width + x. The search keeps pointers into the graph,
 * which must stay alive and unchanged until it ends.
 */
#include "platform/pathfinding/GridAStar.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Min-heap on `key` over a plain vector.
template <class T>
void SiftUp(std::vector<T>& h, size_t i) {
    // The item is held aside while larger parents move down into the gap, then written once.
    T item = h[i];
    while (i > 0) {
        size_t parent = (i - 1) / 2;
        if (h[parent].key <= item.key) break;
        h[i] = h[parent];
        i = parent;
    }
    h[i] = item;
}

// The heap must not be empty. The last element refills the gap at the top, sinking below smaller
// children: keys 2, 5, 3, 9 return 2 and leave 3, 5, 9.
template <class T>
T PopMin(std::vector<T>& h) {
    T top = h.front();
    T last = h.back();
    h.pop_back();
    size_t n = h.size();
    // The only element was the top, so there is no slot left to write to.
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

int Sign(int v) {
    return (v > 0) - (v < 0);
}

}  // namespace

// Cells count as seen or closed only when their stamp equals _search, so raising the number
// forgets the previous search without clearing the arrays. Stamp 0 means untouched, which is why
// _search must not stay at 0.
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

// The cost with no walls in the way: diagonal steps for the shorter distance, straight ones for
// the rest, so 5 by 2 cells costs two diagonals and three straights. It must stay consistent with
// the step costs, because Reach does not reopen closed cells.
uint32_t GridAStar::Heuristic(int x, int z) const {
    uint32_t dx = static_cast<uint32_t>(x > _goalX ? x - _goalX : _goalX - x);
    uint32_t dz = static_cast<uint32_t>(z > _goalZ ? z - _goalZ : _goalZ - z);
    uint32_t lo = std::min(dx, dz), hi = std::max(dx, dz);
    return kDiagonalCost * lo + kStraightCost * (hi - lo);
}

void GridAStar::Push(int node, uint32_t g) {
    uint32_t f = g + Heuristic(node % _width, node / _width);
    // The total estimate fills the high half of the key and the inverted cost so far the low half.
    // Of two entries with f = 100, the one with g = 60 therefore pops before the one with g = 40,
    // favouring cells further along. PopOpen undoes the inversion to get g back.
    _heap.push_back({(static_cast<uint64_t>(f) << 32) | (0xFFFFFFFFu - g), node});
    SiftUp(_heap, _heap.size() - 1);
}

// A straight run stops where a wall beside it ends: the cell past the wall's end can only be
// reached at its best cost by turning here.
int GridAStar::JumpStraight(int x, int z, int dx, int dz) const {
    // Exactly one of dx and dz is nonzero, and the given cell is already one step into the run, so
    // the cell behind it lies in the grid. Returns the stopping cell, or -1 if the run hits a wall
    // or the edge.
    const int w = _width;
    if (dz == 0) {
        // A negative value becomes huge as unsigned, so one comparison checks both ends of the
        // range.
        if (static_cast<unsigned>(z) >= static_cast<unsigned>(_depth)) return -1;
        const uint8_t* row = _walkable + z * w;
        const uint8_t* up = z + 1 < _depth ? row + w : nullptr;
        const uint8_t* down = z > 0 ? row - w : nullptr;
        // -2 matches no column the loop visits, which switches the goal test off on other rows.
        const int goalX = z == _goalZ ? _goalX : -2;
        const int x0 = x;
        int found = -1;
        for (; static_cast<unsigned>(x) < static_cast<unsigned>(w); x += dx) {
            if (!row[x]) break;
            // Going right at x = 4, a free cell above 4 with a blocked one above 3 stops the run
            // at 4.
            if (x == goalX || (up && up[x] && !up[x - dx]) || (down && down[x] && !down[x - dx])) {
                found = z * w + x;
                break;
            }
        }
        _scanned += std::abs(x - x0) + 1;
        return found;
    }
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(w)) return -1;
    const bool hasRight = x + 1 < w, hasLeft = x > 0;
    const int goalZ = x == _goalX ? _goalZ : -2;
    // Index offset to the cell one step behind, used to look at the side cells there.
    const int back = -dz * w;
    const int z0 = z;
    int found = -1;
    for (; static_cast<unsigned>(z) < static_cast<unsigned>(_depth); z += dz) {
        const uint8_t* cell = _walkable + z * w + x;
        if (!*cell) break;
        if (z == goalZ || (hasRight && cell[1] && !cell[1 + back]) ||
            (hasLeft && cell[-1] && !cell[-1 + back])) {
            found = z * w + x;
            break;
        }
    }
    _scanned += std::abs(z - z0) + 1;
    return found;
}

// A diagonal run stops where one of its two straight runs would stop, and ends where a side
// cell is blocked (no cutting corners).
int GridAStar::JumpDiagonal(int x, int z, int dx, int dz) const {
    for (;;) {
        if (!Free(x, z)) return -1;
        if (x == _goalX && z == _goalZ) return z * _width + x;
        // Only this cell is returned, not the one the straight run found; expanding this cell
        // later repeats that run and queues it.
        if (JumpStraight(x + dx, z, dx, 0) >= 0 || JumpStraight(x, z + dz, 0, dz) >= 0) return z * _width + x;
        if (!Free(x + dx, z) || !Free(x, z + dz)) return -1;
        x += dx;
        z += dz;
    }
}

void GridAStar::Explore(int node, int x, int z, int dx, int dz, uint32_t gNode) {
    int next;
    if (dx && dz) {
        // Both side cells must be free for the first diagonal step; JumpDiagonal checks the later
        // ones.
        if (!Free(x + dx, z) || !Free(x, z + dz)) return;
        next = JumpDiagonal(x + dx, z + dz, dx, dz);
    } else {
        next = JumpStraight(x + dx, z + dz, dx, dz);
    }
    if (next < 0) return;
    // The run is purely straight or purely diagonal, so the larger distance is the step count:
    // (2,3) to (5,6) is three diagonal steps.
    const uint32_t steps =
        static_cast<uint32_t>(std::max(std::abs(next % _width - x), std::abs(next / _width - z)));
    Reach(next, node, gNode + steps * (dx && dz ? kDiagonalCost : kStraightCost));
}

void GridAStar::Reach(int next, int from, uint32_t cost) {
    const size_t n = static_cast<size_t>(next);
    // An equal cost is turned away too, so the first parent found stays. After a cheaper one, the
    // old heap entry remains and PopOpen discards it.
    if (_closed[n] == _search || (_seen[n] == _search && _g[n] <= cost)) return;
    _seen[n] = _search;
    _g[n] = cost;
    _parent[n] = from;
    Push(next, cost);
}

void GridAStar::Begin(const GridGraph& graph, int start, int goal) {
    _graph = &graph;
    _walkable = graph.walkableData();
    _width = graph.width();
    _depth = graph.depth();
    _start = start;
    _goal = goal;
    _expanded = 0;
    _jumping = true;
    _heap.clear();
    int n = graph.nodeCount();
    // The range is tested before IsWalkable sees the indices. A failure ends the search before the
    // score arrays are touched.
    if (start < 0 || goal < 0 || start >= n || goal >= n || !graph.IsWalkable(start) ||
        !graph.IsWalkable(goal)) {
        _status = Status::NoPath;
        return;
    }
    Prepare(n);
    _goalX = graph.NodeX(goal);
    _goalZ = graph.NodeZ(goal);
    _g[static_cast<size_t>(start)] = 0;
    // No parent marks the start: Step explores all eight directions from it and PathNodes stops
    // there.
    _parent[static_cast<size_t>(start)] = -1;
    _seen[static_cast<size_t>(start)] = _search;
    Push(start, 0);
    _status = Status::Running;
}

// False means the search is over and _status says how. True with node -1 means an outdated entry
// was dropped and the caller should go on to the next.
bool GridAStar::PopOpen(int& node, uint32_t& gNode) {
    if (_heap.empty()) {
        _status = Status::NoPath;
        return false;
    }
    Open top = PopMin(_heap);
    node = top.node;
    const size_t at = static_cast<size_t>(node);
    gNode = 0xFFFFFFFFu - static_cast<uint32_t>(top.key & 0xFFFFFFFFu);
    // A stale entry left by a cheaper route.
    if (_closed[at] == _search || gNode != _g[at]) {
        node = -1;
        return true;
    }
    _closed[at] = _search;
    ++_expanded;
    // The goal counts only when popped, not when first reached, since a cheaper route to it may
    // still be waiting in the heap.
    if (node != _goal) return true;
    _status = Status::Found;
    return false;
}

GridAStar::Status GridAStar::Step(int maxExpansions) {
    if (_status != Status::Running) return _status;
    if (!_jumping) return StepNodes(maxExpansions);
    const int w = _width;
    // A jump's cells count against the budget too, eight to a node, so a slice stays as long as
    // one of the node-by-node search.
    for (int64_t budget = maxExpansions; budget > 0; budget -= 1 + _scanned / 8) {
        _scanned = 0;
        int node;
        uint32_t gNode;
        if (!PopOpen(node, gNode)) return _status;
        if (node < 0) continue;

        const int x = node % w, z = node / w;
        const int from = _parent[static_cast<size_t>(node)];
        if (from < 0) {
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx || dz) Explore(node, x, z, dx, dz, gNode);
            continue;
        }
        // The direction of arrival decides which runs are worth following; the other neighbours
        // are reached at least as cheaply without passing through this cell.
        const int dx = Sign(x - from % w), dz = Sign(z - from / w);
        if (dx && dz) {
            Explore(node, x, z, dx, 0, gNode);
            Explore(node, x, z, 0, dz, gNode);
            Explore(node, x, z, dx, dz, gNode);
        } else if (dx) {
            Explore(node, x, z, dx, 0, gNode);
            // Turning aside pays only where a wall beside the previous cell has just ended, the
            // same condition that stops JumpStraight.
            for (int s : {1, -1})
                if (Free(x, z + s) && !Free(x - dx, z + s)) {
                    Explore(node, x, z, 0, s, gNode);
                    Explore(node, x, z, dx, s, gNode);
                }
        } else {
            Explore(node, x, z, 0, dz, gNode);
            for (int s : {1, -1})
                if (Free(x + s, z) && !Free(x + s, z - dz)) {
                    Explore(node, x, z, s, 0, gNode);
                    Explore(node, x, z, s, dz, gNode);
                }
        }
    }
    return _status;
}

GridAStar::Status GridAStar::Run(const GridGraph& graph, int start, int goal) {
    Begin(graph, start, goal);
    while (_status == Status::Running) Step(1 << 20);
    return _status;
}

GridAStar::Status GridAStar::RunReference(const GridGraph& graph, int start, int goal) {
    Begin(graph, start, goal);
    // Must follow Begin, which turns jumping back on.
    _jumping = false;
    while (_status == Status::Running) Step(1 << 20);
    return _status;
}

GridAStar::Status GridAStar::StepNodes(int maxExpansions) {
    const uint8_t* walkable = _walkable;
    const int w = _width, d = _depth;
    for (int budget = maxExpansions; budget > 0; --budget) {
        int node;
        uint32_t gNode;
        if (!PopOpen(node, gNode)) return _status;
        if (node < 0) continue;

        const int x = node % w, z = node / w;
        // The edge test comes first, so the array is not read outside the grid or across the end
        // of a row.
        const bool left = x > 0 && walkable[node - 1];
        const bool right = x < w - 1 && walkable[node + 1];
        const bool down = z > 0 && walkable[node - w];
        const bool up = z < d - 1 && walkable[node + w];
        if (left) Reach(node - 1, node, gNode + kStraightCost);
        if (right) Reach(node + 1, node, gNode + kStraightCost);
        if (down) Reach(node - w, node, gNode + kStraightCost);
        if (up) Reach(node + w, node, gNode + kStraightCost);
        // A diagonal needs both side cells free, the same corner rule as in Explore, so both
        // searches allow the same moves.
        if (left && down && walkable[node - w - 1]) Reach(node - w - 1, node, gNode + kDiagonalCost);
        if (right && down && walkable[node - w + 1]) Reach(node - w + 1, node, gNode + kDiagonalCost);
        if (left && up && walkable[node + w - 1]) Reach(node + w - 1, node, gNode + kDiagonalCost);
        if (right && up && walkable[node + w + 1]) Reach(node + w + 1, node, gNode + kDiagonalCost);
    }
    return _status;
}

std::vector<int> GridAStar::PathNodes() const {
    std::vector<int> out;
    if (_status != Status::Found) return out;
    // Turning points back to the start, with the straight or diagonal run between each pair.
    const int w = _width;
    for (int n = _goal; n >= 0;) {
        out.push_back(n);
        const int p = _parent[static_cast<size_t>(n)];
        if (p < 0) break;
        // One cell towards the parent. At width 10, from 57 to parent 24 the step is -11, which
        // fills in 46 and 35. Parents from the node-by-node search are adjacent, so nothing is
        // filled in.
        const int step = Sign(p % w - n % w) + Sign(p / w - n / w) * w;
        for (int m = n + step; m != p; m += step) out.push_back(m);
        n = p;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

float GridAStar::PathLength() const {
    if (_status != Status::Found) return 0.f;
    // Measured in straight steps. A path from a cell to itself also gives 0, so only the status
    // tells it from a failed search.
    return static_cast<float>(_g[static_cast<size_t>(_goal)]) / static_cast<float>(kStraightCost);
}
