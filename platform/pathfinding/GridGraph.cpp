/*
 * Lays a flat walkability map over a rectangle of the board and converts between world points and
 * cells. SetDimensions has to succeed before the queries have cells to work on; until then NodeAt
 * returns -1 and CellsTouching returns false. World y maps to the grid's z axis throughout, while
 * world z is only carried along from the centre. GetNearest builds on NodeAt for its starting cell
 * and on NodePosition for measuring distances.
 */
#include "platform/pathfinding/GridGraph.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Log.h"

bool GridGraph::SetDimensions(int width, int depth, float nodeSize, Vector3 center) {
    // 40 million nodes is far past any board; it keeps width * depth inside an int.
    constexpr long long kMaxNodes = 40'000'000;
    // Written as a negated comparison so that a NaN node size is refused too. The product is
    // widened before multiplying, since two large ints could overflow before the limit is tested.
    if (width < 1 || depth < 1 || !(nodeSize > 0.f) || std::isinf(nodeSize) ||
        static_cast<long long>(width) * depth > kMaxNodes) {
        Log::Error("GridGraph: bad dimensions " + std::to_string(width) + " x " + std::to_string(depth) +
                   " nodes of size " + std::to_string(nodeSize) + "; graph left unchanged");
        return false;
    }
    _width = width;
    _depth = depth;
    _nodeSize = nodeSize;
    _center = center;
    _walkable.assign(static_cast<size_t>(width) * static_cast<size_t>(depth), 1);
    return true;
}

int GridGraph::WalkableCount() const {
    // Counts bytes equal to exactly 1, which works because SetDimensions and SetWalkable store
    // only 0 or 1.
    return static_cast<int>(std::count(_walkable.begin(), _walkable.end(), uint8_t{1}));
}

Vector3 GridGraph::NodePosition(int x, int z) const {
    // The half steps to the cell's centre: with width 4, size 1 and centre 0, x = 0 gives -1.5 and
    // x = 3 gives 1.5.
    return {_center.x + (static_cast<float>(x) + 0.5f - static_cast<float>(_width) * 0.5f) * _nodeSize,
            _center.y + (static_cast<float>(z) + 0.5f - static_cast<float>(_depth) * 0.5f) * _nodeSize,
            _center.z};
}

int GridGraph::NodeAt(Vector3 position) const {
    if (nodeCount() == 0) return -1;
    float fx = (position.x - _center.x) / _nodeSize + static_cast<float>(_width) * 0.5f;
    float fz = (position.y - _center.y) / _nodeSize + static_cast<float>(_depth) * 0.5f;
    // NaN would pass through the clamp, and converting it to int is undefined; infinities are
    // clamped to an edge cell.
    if (std::isnan(fx) || std::isnan(fz)) return -1;
    int x = static_cast<int>(std::floor(std::clamp(fx, 0.f, static_cast<float>(_width - 1))));
    int z = static_cast<int>(std::floor(std::clamp(fz, 0.f, static_cast<float>(_depth - 1))));
    return NodeIndex(x, z);
}

bool GridGraph::CellsTouching(const Bounds& bounds, int& minX, int& minZ, int& maxX, int& maxZ) const {
    if (nodeCount() == 0) return false;
    Vector3 lo = bounds.min(), hi = bounds.max();
    float ox = _center.x - static_cast<float>(_width) * 0.5f * _nodeSize;
    float oz = _center.y - static_cast<float>(_depth) * 0.5f * _nodeSize;
    double x0 = std::floor((lo.x - ox) / _nodeSize), x1 = std::floor((hi.x - ox) / _nodeSize);
    double z0 = std::floor((lo.y - oz) / _nodeSize), z1 = std::floor((hi.y - oz) / _nodeSize);
    if (std::isnan(x0) || std::isnan(x1) || std::isnan(z0) || std::isnan(z1)) return false;
    // Rejects boxes wholly off the grid while the values are still doubles; they are clamped
    // before the int casts, so huge bounds cannot overflow.
    if (x1 < 0 || z1 < 0 || x0 > _width - 1 || z0 > _depth - 1) return false;
    minX = static_cast<int>(std::max(x0, 0.0));
    minZ = static_cast<int>(std::max(z0, 0.0));
    maxX = static_cast<int>(std::min(x1, static_cast<double>(_width - 1)));
    maxZ = static_cast<int>(std::min(z1, static_cast<double>(_depth - 1)));
    return true;
}

Bounds GridGraph::WorldBounds() const {
    return Bounds(_center,
                  {static_cast<float>(_width) * _nodeSize, static_cast<float>(_depth) * _nodeSize, 0.f});
}

NearestNode GridGraph::GetNearest(Vector3 position, NearestConstraint constraint) const {
    NearestNode result;
    result.position = position;
    int start = NodeAt(position);
    if (start < 0) return result;
    if (constraint == NearestConstraint::Any || IsWalkable(start)) {
        result.node = start;
        result.position = NodePosition(start);
        return result;
    }
    // Rings of growing radius around the cell; a ring at radius r is at least (r - 1) node sizes
    // away from the point, so once that passes the best distance found nothing nearer remains.
    const int cx = NodeX(start), cz = NodeZ(start);
    // No cell lies more than max(width, depth) - 1 steps from the start, so these rings cover the
    // whole grid.
    const int maxRadius = std::max(_width, _depth);
    float best = INFINITY;
    auto consider = [&](int x, int z) {
        if (!InGrid(x, z)) return;
        int n = NodeIndex(x, z);
        if (!IsWalkable(n)) return;
        Vector3 p = NodePosition(x, z);
        float dx = p.x - position.x, dy = p.y - position.y;
        float d = dx * dx + dy * dy;
        // Strictly less, so among equally near nodes the first one visited wins.
        if (d < best) {
            best = d;
            result.node = n;
            result.position = p;
        }
    };
    for (int r = 1; r <= maxRadius; ++r) {
        if (result.node >= 0) {
            float reach = static_cast<float>(r - 1) * _nodeSize;
            // Squared to match best: with size 1 and best 2, radius 2 is still searched (1 > 2
            // fails) and radius 3 stops (4 > 2).
            if (reach * reach > best) break;
        }
        for (int x = cx - r; x <= cx + r; ++x) {
            consider(x, cz - r);
            consider(x, cz + r);
        }
        // The rows above already took the corners, so the columns leave them out.
        for (int z = cz - r + 1; z <= cz + r - 1; ++z) {
            consider(cx - r, z);
            consider(cx + r, z);
        }
    }
    return result;
}
