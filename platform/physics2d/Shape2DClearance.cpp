#include <algorithm>
#include <cmath>

#include "platform/physics2d/SegmentMath.h"
#include "platform/physics2d/Shape2D.h"

using SegmentMath::PointSegmentDistance2;

float Shape2D::BoundaryClearance(Vector2 p, float limit) const {
    if (!(limit > 0.f)) return 0.f;
    // Segments whose boxes miss this box are further than the limit along one axis at least.
    const float reach = limit + _radius;
    float best2 = reach * reach;
    _grid.Query(Aabb2D::Of(p, p).Inflated(reach), [&](uint32_t id) {
        const Segment& s = _segs[id];
        best2 = std::min(best2, PointSegmentDistance2(p, s.a, s.b));
        return false;
    });
    return std::clamp(std::sqrt(best2) - _radius, 0.f, limit);
}
