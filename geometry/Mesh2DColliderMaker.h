#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/types/Vector2.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// Traces the outline of the flat mesh in this object's MeshFilter (x and y of its vertices) and
// writes it into the PolygonCollider2D of the object, one path per loop (a hole is a loop of its
// own), and into the object's EdgeCollider2D as all loops one after the other. Acts only when
// CreatePolygon2DColliderPoints is called.
//
// An outline edge is one that a single triangle uses; an edge two triangles share is inner.
// Loops are chained by direction, so the triangles must all have the same winding.
class Mesh2DColliderMaker : public Component {
public:
    // An undirected edge. Points compare with Vector2's approximate equality, but hash on their
    // exact bits: corners shared through the index list match, near-copies of a vertex may not.
    struct Edge2D {
        Vector2 a;
        Vector2 b;

        bool operator==(const Edge2D& o) const { return (a == o.a && b == o.b) || (a == o.b && b == o.a); }
        // Either direction hashes alike.
        size_t GetHashCode() const {
            return Vector2ExactHash{}(a) ^ Vector2ExactHash {}(b);
        }
        // "[ax,ay->bx,by]"
        std::string ToString() const;
    };

    // Occurrence count per edge, enumerated in the order the edges were first seen.
    class EdgeMap {
    public:
        // Counts one more occurrence (in either direction); returns the new count.
        int Add(Edge2D edge);
        int Count(const Edge2D& edge) const;
        size_t size() const { return _entries.size(); }
        bool empty() const { return _entries.empty(); }
        const std::vector<std::pair<Edge2D, int>>& entries() const { return _entries; }

    private:
        std::vector<std::pair<Edge2D, int>> _entries;
        // Entries by hash code, compared with == within a code: approximate equality cannot
        // promise equal hashes, so the standard containers' contract would not hold.
        std::unordered_map<size_t, std::vector<size_t>> _byHash;
    };

    using Path = std::vector<Vector2>;

    // Both looked up when the component starts (or at first use, if that comes earlier).
    Ref<MeshFilter> filter;
    Ref<PolygonCollider2D> polyCollider;

    void Start() override;

    void CreatePolygon2DColliderPoints();
    // Every triangle edge with its count; nothing when there is no filter or no shared mesh.
    // Triangles with a NaN or infinite corner, or with a corner given twice, are left out.
    std::optional<EdgeMap> BuildEdgesFromMesh();
    // The edges counted exactly once, in the map's order.
    static std::vector<Edge2D> GetOuterEdges(const EdgeMap& allEdges);
    // Chains the outer edges into loops, each given by its corners (collinear ones dropped).
    static std::optional<std::vector<Path>> BuildColliderPaths(const std::optional<EdgeMap>& allEdges);
    // Drops every point (except the first) that lies exactly on the line from the last kept
    // point to the next point, the list being closed.
    static std::vector<Vector2> CoordinatesCleaned(std::span<const Vector2> coordinates);
    static bool CoordinatesFormLine(Vector2 a, Vector2 b, Vector2 c);
    // Nothing given: the colliders stay as they are.
    void ApplyPathsToPolygonCollider(const std::optional<std::vector<Path>>& paths);

private:
    void LookUpReferences();
};
