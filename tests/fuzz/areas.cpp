// Containment and areas on arbitrary outlines and points: no crash, no hang, finite answers for
// finite input, and the banded containment test agreeing with the plain one.
#include <cmath>
#include <cstdlib>

#include "geometry/MathUtils.h"
#include "geometry/MeshUtils.h"
#include "geometry/OutlineIndex.h"
#include "geometry/Triangulator.h"
#include "platform/log/Log.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleEnabled(false);
    FuzzInput in(data, size);
    std::vector<Vector2> polygon = in.Path(300);
    bool finite = true;
    for (Vector2 p : polygon)
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < 1e6f &&
                 std::fabs(p.y) < 1e6f;
    float surface = MathUtils::GetPolygonSurface(polygon);
    if (finite && !std::isfinite(surface)) std::abort();
    (void)MathUtils::IsConvexShape(polygon);
    std::vector<Vector2> probes = in.Path(16);
    // The banded containment index must answer as the walk over every edge, to the bit.
    OutlineIndex index;
    index.Build(polygon);
    for (Vector2 p : probes) {
        if (index.Contains(p) != MeshUtils::IsPointInside({p.x, p.y, 0.f}, polygon)) std::abort();
        (void)MeshUtils::IsPointInsideSkipEdges({p.x, p.y, 0.f}, polygon, true);
        (void)MathUtils::IsPositionCloseToPath(polygon, p, 0.25f);
    }
    (void)MeshUtils::IsPointInsideSkipEdges(probes, polygon, false);
    std::vector<int> triangles = Triangulator(polygon).Triangulate();
    std::vector<Vector3> vertices;
    for (Vector2 p : polygon) vertices.push_back({p.x, p.y, 0.f});
    float area = MeshUtils::GetMeshArea(vertices, triangles);
    if (finite && !std::isfinite(area)) std::abort();
    std::vector<Vector2> copy = polygon;
    MathUtils::RemoveClosePointsInPath(copy, 0.01f, true);
    return 0;
}
