/*
 * Tests points against a polygon and makes whole-mesh passes over vertex and index arrays. The
 * inside test counts edge crossings to the right of the point by the rule in OutlineIndex, and the
 * multi-point form combines its answers. Mesh passes read indices in threes and ignore a leftover
 * one or two.
 */
#include "geometry/MeshUtils.h"

#include <cmath>
#include <string>
#include <utility>

#include "geometry/OutlineIndex.h"
#include "platform/log/Log.h"

bool MeshUtils::IsPointInside(Vector3 point, std::span<const Vector2> polygon) {
    // Each crossing flips the flag, so an odd count means inside: one from the centre of a square,
    // two or none from outside it.
    bool inside = false;
    size_t n = polygon.size();
    // Without this, n - 1 would wrap round to a huge index.
    if (n == 0) return false;
    float px = point.x, py = point.y;
    // The half-open rule on y also keeps yj − yi away from zero.
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        if (OutlineIndex::CrossesRight(polygon[i], polygon[j], px, py)) inside = !inside;
    return inside;
}

bool MeshUtils::IsPointInsideSkipEdges(Vector3 point, std::span<const Vector2> polygon, bool skipEdges) {
    Vector2 one[1] = {Vector2(point)};
    return IsPointInsideSkipEdges(one, polygon, skipEdges);
}

bool MeshUtils::IsPointInsideSkipEdges(std::span<const Vector2> points, std::span<const Vector2> polygon,
                                       bool skipEdges) {
    bool result = true;
    size_t count = points.size();
    // With one or two points, skipping the ends would leave nothing to test and the answer would
    // be true.
    bool skipEnds = skipEdges && count >= 3;
    for (size_t k = 0; k < count; ++k) {
        if (skipEnds && (k == 0 || k == count - 1)) continue;
        // No early exit: every point is evaluated.
        result = IsPointInside(points[k], polygon) && result;
    }
    return result;
}

float MeshUtils::GetMeshArea(std::span<const Vector3> vertices, std::span<const int> triangles) {
    double sum = 0;
    size_t missing = 0;
    size_t n = vertices.size();
    for (size_t k = 0; k + 2 < triangles.size(); k += 3) {
        int ia = triangles[k], ib = triangles[k + 1], ic = triangles[k + 2];
        if (ia < 0 || ib < 0 || ic < 0 || static_cast<size_t>(ia) >= n || static_cast<size_t>(ib) >= n ||
            static_cast<size_t>(ic) >= n) {
            ++missing;
            continue;
        }
        Vector3 a = vertices[ia];
        // The cross product's length is twice the triangle's area whatever its winding: legs of 3
        // and 4 add 12, halved below to 6.
        sum += Vector3::Cross(vertices[ib] - a, vertices[ic] - a).magnitude();
    }
    if (missing > 0)
        Log::Warning("MeshUtils.GetMeshArea => triangles naming a missing vertex left out : " +
                     std::to_string(missing));
    float area = static_cast<float>(sum * 0.5);
    if (!std::isfinite(area)) {
        Log::Warning("MeshUtils.GetMeshArea => non-finite mesh, area taken as 0");
        return 0.f;
    }
    return area;
}

void MeshUtils::ReverseNormals(std::span<Vector3> normals, std::span<std::vector<int>> subMeshTriangles) {
    // Normals and winding are turned together so that they keep agreeing: triangle 0, 1, 2 becomes
    // 1, 0, 2.
    for (Vector3& normal : normals) normal = -normal;
    for (std::vector<int>& triangles : subMeshTriangles)
        for (size_t k = 0; k + 2 < triangles.size(); k += 3) std::swap(triangles[k], triangles[k + 1]);
}
