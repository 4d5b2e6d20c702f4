#pragma once
#include <span>
#include <vector>

#include "core/types/Vector2.h"

// Stateless operations on outlines and paths. Outlines are implicitly closed (the closing point
// is not repeated) and may wind either way.
class MathUtils {
public:
    MathUtils() = delete;

    // Absolute area of the closed polygon; 0 for fewer than three points.
    static float GetPolygonSurface(std::span<const Vector2> path);

    // True if some point of path is strictly closer than sqrt(sqrThreshold) to position.
    static bool IsPositionCloseToPath(std::span<const Vector2> path, Vector2 position, float sqrThreshold);
    // Removes from path every point close to referencePath; the survivors keep their order.
    static void RemoveClosePathToAnother(std::span<const Vector2> referencePath, std::vector<Vector2>& path,
                                         float sqrThreshold);
    // Drops every point too close to the one before it. After a removal the walk steps on: the
    // point that slid into the slot is compared with its own successor, not with the kept point.
    // When looped, a first point too close to the last one goes too.
    static void RemoveClosePointsInPath(std::vector<Vector2>& path, float sqrThreshold, bool looped);

    // Parameter of the projection of p on the line p1-p2, clamped to [0, 1]; 0 when p1 == p2.
    static float PointTimeOnSegment(Vector2 p1, Vector2 p2, Vector2 p);
    // p1 + t·(p2 − p1); p is not used.
    static Vector2 PointOnSegment(Vector2 p1, Vector2 p2, Vector2 p, float t);
    // The point of the segment nearest to p.
    static Vector2 PointOnSegment(Vector2 p1, Vector2 p2, Vector2 p);
    // Distance from p to the segment's nearest point, snapped to an end within 5 % of it.
    // projection is written only when no end was snapped to.
    static float NearestPointOnSegment(Vector2 p1, Vector2 p2, Vector2 p, bool& isFirst, bool& isSecond,
                                       Vector2& projection);

    // Every corner turns the same way (a straight corner counts as turning right). Three points or
    // fewer are convex.
    static bool IsConvexShape(std::span<const Vector2> points);

    // Segment p0-p1 against p2-p3, both ends inclusive. Parallel segments never intersect and
    // leave intersection untouched.
    static bool SegmentIntersects(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, Vector2& intersection);
};
