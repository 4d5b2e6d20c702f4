#pragma once
#include <span>
#include <utility>
#include <vector>

#include "core/types/Vector2.h"
#include "core/types/Vector3.h"
#include "platform/render/Mesh.h"

// Containment tests against outlines and measurements of triangle meshes.
class MeshUtils {
public:
    MeshUtils() = delete;

    // Even-odd crossing test on x and y (z is ignored), half-open in y: a horizontal edge never
    // counts, a point on a left or lower edge tends to be inside and on a right or upper edge
    // outside. A vertex itself is not reliably inside. An empty polygon contains nothing.
    static bool IsPointInside(Vector3 point, std::span<const Vector2> polygon);
    // The one-point form of the list test below: nothing is skipped.
    static bool IsPointInsideSkipEdges(Vector3 point, std::span<const Vector2> polygon, bool skipEdges);
    // True when every tested point is inside. With skipEdges and at least three points, the two
    // ends of the path (which usually lie on the outline) are not tested. Nothing tested: true.
    static bool IsPointInsideSkipEdges(std::span<const Vector2> points, std::span<const Vector2> polygon,
                                       bool skipEdges);

    // Sum of the triangle areas, whatever their winding. Triangles naming a missing vertex are
    // left out (with a warning).
    static float GetMeshArea(std::span<const Vector3> vertices, std::span<const int> triangles);
    static float GetMeshArea(const Mesh& mesh) { return GetMeshArea(mesh.vertices(), mesh.triangles()); }

    // Turns a mesh inside out: negates every normal and swaps the first two indices of every
    // triangle of every sub-mesh.
    static void ReverseNormals(std::span<Vector3> normals, std::span<std::vector<int>> subMeshTriangles);
    // The engine mesh has a single triangle list. (Inline: the geometry library itself does not
    // link the renderer.)
    static void ReverseNormals(Mesh& mesh) {
        std::vector<Vector3> normals = mesh.normals();
        std::vector<std::vector<int>> triangles = {mesh.triangles()};
        ReverseNormals(normals, triangles);
        mesh.SetNormals(std::move(normals));
        mesh.SetTriangles(std::move(triangles[0]));
    }
};
