/*
 * Checks and clamps the inputs, triangulates the outline once and uses that cap twice, as it
 * stands in front and reversed at the back, then joins the two rings of vertices with walls.
 * Everything is indexed by position in the outline, so point i and its copy n + i must stay paired
 * through the vertex, cap and wall steps.
 */
#include "geometry/ExtrudeSprite.h"

#include <cmath>
#include <string>
#include <vector>

#include "geometry/EarClipper.h"
#include "geometry/Triangulator.h"
#include "platform/log/Log.h"

namespace {
// Without this, an infinite distance of the permitted sign would pass through the clamps in
// CreateMesh and give a whole cap an infinite z.
float FiniteOrZero(float distance, const char* which) {
    if (std::isfinite(distance)) return distance;
    Log::Warning(std::string("ExtrudeSprite.CreateMesh => non-finite ") + which + " distance, using 0");
    return 0.f;
}
}  // namespace

std::shared_ptr<Mesh> ExtrudeSprite::CreateMesh(std::span<const Vector2> poly, float frontDistance,
                                                float backDistance) {
    auto mesh = std::make_shared<Mesh>();
    const int n = static_cast<int>(poly.size());
    if (n < 3) {
        Log::Warning("ExtrudeSprite.CreateMesh => outline of fewer than three points : " + std::to_string(n));
        return mesh;
    }
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(poly[i].x) || !std::isfinite(poly[i].y)) {
            Log::Warning("ExtrudeSprite.CreateMesh => non-finite point at index : " + std::to_string(i));
            return mesh;
        }
    }
    float front = std::fmin(FiniteOrZero(frontDistance, "front"), 0.f);
    float back = std::fmax(FiniteOrZero(backDistance, "back"), 0.f);

    Triangulator triangulator(poly);
    std::vector<int> cap = triangulator.Triangulate();
    // A fully clipped outline of n points gives n - 2 triangles, so a square gives 6 indices. With
    // fewer, the mesh is still built, with all its walls.
    if (cap.size() < 3 * static_cast<size_t>(n - 2))
        Log::Warning("ExtrudeSprite.CreateMesh => outline only partly triangulated, caps incomplete : " +
                     std::to_string(cap.size() / 3) + " of " + std::to_string(n - 2) + " triangles");

    std::vector<Vector3> vertices(2 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        vertices[i] = Vector3(poly[i].x, poly[i].y, front);
        vertices[n + i] = Vector3(poly[i].x, poly[i].y, back);
    }

    std::vector<int> triangles;
    triangles.reserve(2 * cap.size() + 6 * static_cast<size_t>(n));
    // The triangulation winds clockwise in x-y, so the front cap faces the camera as it is.
    triangles.insert(triangles.end(), cap.begin(), cap.end());
    // Reading each triangle backwards flips its winding: with n = 4, the cap triangle 0, 2, 1
    // becomes 5, 6, 4.
    for (size_t t = 0; t + 2 < cap.size(); t += 3) {
        triangles.push_back(n + cap[t + 2]);
        triangles.push_back(n + cap[t + 1]);
        triangles.push_back(n + cap[t]);
    }
    // The walls follow the outline's own order: as listed they face out of a counter-clockwise
    // outline, so a clockwise one gets them turned over.
    bool clockwise = EarClipper::Area(poly) < 0.f;
    for (int i = 0; i < n; ++i) {
        // The modulo closes the ring: with n = 4 the last wall of a counter-clockwise outline is
        // 3, 0, 7 and 0, 4, 7.
        int j = (i + 1) % n;
        if (clockwise) {
            triangles.insert(triangles.end(), {i, n + i, j, j, n + i, n + j});
        } else {
            triangles.insert(triangles.end(), {i, j, n + i, j, n + j, n + i});
        }
    }

    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}
