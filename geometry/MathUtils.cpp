/*
 * Geometry on points, segments and closed outlines, with no state kept between calls. Removing one
 * path from another filters through the closeness test, and the nearest-point functions start from
 * the clamped parameter of PointTimeOnSegment. Closeness is compared on squared distances, so
 * thresholds must be squared too. Zero-length segments and parallel lines get a fixed answer
 * before any division.
 */
#include "geometry/MathUtils.h"

#include <cmath>

#include "core/types/Maths.h"
#include "platform/log/Log.h"

float MathUtils::GetPolygonSurface(std::span<const Vector2> path) {
    size_t n = path.size();
    if (n < 2) return 0.f;
    // Summed in double: outlines of thousands of points far from the origin cancel a lot.
    double sum = 0;
    // Shoelace sum: the unit square (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 = 2, halved to
    // 1. The sign depends on the winding and is removed below.
    for (size_t i = 0; i < n; ++i) {
        size_t j = i + 1 == n ? 0 : i + 1;
        sum += static_cast<double>(path[i].x) * path[j].y - static_cast<double>(path[j].x) * path[i].y;
    }
    float area = static_cast<float>(std::fabs(sum * 0.5));
    // Tested after narrowing, so an area too large for a float is caught along with NaN and
    // infinite points.
    if (!std::isfinite(area)) {
        Log::Warning("MathUtils.GetPolygonSurface => non-finite outline, area taken as 0");
        return 0.f;
    }
    return area;
}

bool MathUtils::IsPositionCloseToPath(std::span<const Vector2> path, Vector2 position, float sqrThreshold) {
    for (Vector2 p : path)
        if ((p - position).sqrMagnitude() < sqrThreshold) return true;
    return false;
}

void MathUtils::RemoveClosePathToAnother(std::span<const Vector2> referencePath, std::vector<Vector2>& path,
                                         float sqrThreshold) {
    std::erase_if(path, [&](Vector2 p) { return IsPositionCloseToPath(referencePath, p, sqrThreshold); });
}

void MathUtils::RemoveClosePointsInPath(std::vector<Vector2>& path, float sqrThreshold, bool looped) {
    // One pass instead of erasing in place. A removal skips the comparison of the next point, which
    // is kept unconditionally, exactly as the in-place walk steps on past the slot it just refilled.
    size_t kept = path.empty() ? 0 : 1;
    // With x positions 0, 0.1, 0.2, 5 and a threshold of 0.25, 0.1 is dropped, 0.2 is kept
    // untested and 5 is kept. The write slot never passes the read slot, so no unread point is
    // overwritten.
    for (size_t i = 1; i < path.size(); ++i) {
        if ((path[kept - 1] - path[i]).sqrMagnitude() < sqrThreshold) {
            if (++i < path.size()) path[kept++] = path[i];
        } else {
            path[kept++] = path[i];
        }
    }
    path.resize(kept);
    // A single point has no closing pair: it is not compared with itself.
    if (looped && path.size() >= 2 && (path.back() - path.front()).sqrMagnitude() < sqrThreshold)
        path.erase(path.begin());
}

float MathUtils::PointTimeOnSegment(Vector2 p1, Vector2 p2, Vector2 p) {
    Vector2 d = p2 - p1;
    float lengthSqr = d.sqrMagnitude();
    // A zero-length segment is its first point, not a NaN.
    if (!(lengthSqr > 0.f)) return 0.f;
    // For the segment (0,0)-(4,0) and p = (3,2) this is 12 / 16 = 0.75.
    return Maths::Clamp01(Vector2::Dot(p - p1, d) / lengthSqr);
}

Vector2 MathUtils::PointOnSegment(Vector2 p1, Vector2 p2, Vector2 /*p*/, float t) {
    return p1 + (p2 - p1) * t;
}

Vector2 MathUtils::PointOnSegment(Vector2 p1, Vector2 p2, Vector2 p) {
    return PointOnSegment(p1, p2, p, PointTimeOnSegment(p1, p2, p));
}

float MathUtils::NearestPointOnSegment(Vector2 p1, Vector2 p2, Vector2 p, bool& isFirst, bool& isSecond,
                                       Vector2& projection) {
    // The snap limits are fractions of the length: on a segment 10 long, t = 0.04 lies 0.4 from
    // p1, and the distance is then measured to p1 itself, not to the projection.
    float t = PointTimeOnSegment(p1, p2, p);
    Vector2 nearest;
    if (t < 0.05f) {
        isFirst = true;
        isSecond = false;
        nearest = p1;
    } else if (t > 0.95f) {
        isFirst = false;
        isSecond = true;
        nearest = p2;
    } else {
        isFirst = false;
        isSecond = false;
        projection = p1 + (p2 - p1) * t;
        nearest = projection;
    }
    return Vector2::Distance(p, nearest);
}

bool MathUtils::IsConvexShape(std::span<const Vector2> points) {
    size_t n = points.size();
    if (n <= 3) return true;
    bool first = false;
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
        // The cross product of b-to-c and b-to-a is positive for a left turn. The modulo brings in
        // the corners at the last and first points.
        bool positive = (c.x - b.x) * (a.y - b.y) - (c.y - b.y) * (a.x - b.x) > 0.f;
        if (i == 0)
            first = positive;
        else if (positive != first)
            return false;
    }
    return true;
}

bool MathUtils::SegmentIntersects(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, Vector2& intersection) {
    Vector2 s = p1 - p0, r = p3 - p2;
    float d = s.x * r.y - s.y * r.x;
    // The cross product of the directions is also zero for collinear overlapping segments and for
    // a segment of no length.
    if (d == 0.f) return false;
    // t runs along p0-p1 and u along p2-p3. For (0,0)-(2,2) against (0,2)-(2,0), d is -8 and both
    // come to 0.5, giving (1,1).
    float t = ((p0.y - p2.y) * r.x - (p0.x - p2.x) * r.y) / d;
    float u = (s.x * (p0.y - p2.y) - s.y * (p0.x - p2.x)) / d;
    if (t >= 0.f && t <= 1.f && u >= 0.f && u <= 1.f) {
        intersection = p0 + s * t;
        return true;
    }
    return false;
}
