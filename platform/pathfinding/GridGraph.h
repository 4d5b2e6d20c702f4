#pragma once
#include <cstdint>
#include <vector>

#include "core/types/Bounds.h"
#include "core/types/Vector3.h"

// Which nodes a nearest-node query may return.
enum class NearestConstraint {
    Walkable,  // the default: the nearest node a path can use
    Any,
};

// Result of a nearest-node query: the node and its position, or node -1 (position = the query
// point) when no node qualifies.
struct NearestNode {
    int node = -1;
    Vector3 position;
    explicit operator bool() const { return node >= 0; }
};

// A rectangular grid of square nodes lying in the board plane (x, y), `width` nodes along x and
// `depth` along y, centred on `center`. Node (x, z) has index z * width + x and sits at the centre
// of its cell. Walkability is stored flat, one byte per node; the path search reads it directly.
class GridGraph {
public:
    int width() const { return _width; }
    int depth() const { return _depth; }
    float nodeSize() const { return _nodeSize; }
    Vector3 center() const { return _center; }
    int nodeCount() const { return _width * _depth; }

    // Changes the layout; every node starts walkable (scan to fill it in). Bad values (a side
    // below 1, a node size not above 0) log an error and leave the graph as it was.
    bool SetDimensions(int width, int depth, float nodeSize, Vector3 center);

    bool IsWalkable(int node) const { return _walkable[static_cast<size_t>(node)] != 0; }
    void SetWalkable(int node, bool walkable) { _walkable[static_cast<size_t>(node)] = walkable ? 1 : 0; }
    const uint8_t* walkableData() const { return _walkable.data(); }
    int WalkableCount() const;

    int NodeIndex(int x, int z) const { return z * _width + x; }
    int NodeX(int node) const { return node % _width; }
    int NodeZ(int node) const { return node / _width; }
    bool InGrid(int x, int z) const { return x >= 0 && z >= 0 && x < _width && z < _depth; }
    Vector3 NodePosition(int node) const { return NodePosition(NodeX(node), NodeZ(node)); }
    Vector3 NodePosition(int x, int z) const;
    // The cell under a world point, clamped onto the grid; -1 for an empty graph.
    int NodeAt(Vector3 position) const;
    // The box of cells whose squares touch `bounds` (only x and y count); false when none does.
    bool CellsTouching(const Bounds& bounds, int& minX, int& minZ, int& maxX, int& maxZ) const;
    // World box of the whole grid.
    Bounds WorldBounds() const;

    // The node nearest to `position` (distance in the board plane) that meets the constraint.
    NearestNode GetNearest(Vector3 position,
                           NearestConstraint constraint = NearestConstraint::Walkable) const;

private:
    int _width = 0;
    int _depth = 0;
    float _nodeSize = 1.f;
    Vector3 _center;
    std::vector<uint8_t> _walkable;
};
