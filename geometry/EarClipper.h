#pragma once
#include <limits>
#include <span>

#include "core/types/Vector2.h"

// The ear-clipping walk shared by both forms of Triangulator.
//
// Clip and ClipReference make exactly the same attempts in the same order and emit exactly the
// same triangles; they differ only in how an ear test finds the ring points that could block it.
// ClipReference scans the whole remaining ring for every candidate corner. Clip asks a uniform
// grid of the remaining points for those that InsideTriangle could accept, rounding included:
// those in a box around the triangle (BlockingBox) or, for slivers, in a strip along it
// (BlockingStrip). Only corners beyond 1e18 fall back to the ring scan.
class EarClipper {
public:
    // Signed area, positive for a counter-clockwise outline.
    static float Area(std::span<const Vector2> points);

    // Points on an edge or a corner count as inside.
    static bool InsideTriangle(Vector2 A, Vector2 B, Vector2 C, Vector2 P) {
        float ax = C.x - B.x, ay = C.y - B.y;
        float bx = A.x - C.x, by = A.y - C.y;
        float cx = B.x - A.x, cy = B.y - A.y;
        float apx = P.x - A.x, apy = P.y - A.y;
        float bpx = P.x - B.x, bpy = P.y - B.y;
        float cpx = P.x - C.x, cpy = P.y - C.y;
        float aCrossBp = ax * bpy - ay * bpx;
        float cCrossAp = cx * apy - cy * apx;
        float bCrossCp = bx * cpy - by * cpx;
        // Evaluated without short-circuit: the ear test runs this on long runs of points.
        return (aCrossBp >= 0.f) & (bCrossCp >= 0.f) & (cCrossAp >= 0.f);
    }

    // First half of the ear test: the corner A-B-C turns strictly left. A corner with a NaN or
    // infinite point, or one so large that its cross overflows, never counts: such a triangle
    // would put unusable vertices into the mesh, and would cost a whole-ring scan every time.
    static bool IsLeftTurn(Vector2 A, Vector2 B, Vector2 C) {
        float cross = (B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x);
        return cross > 0.f && cross <= std::numeric_limits<float>::max();
    }

    // For a left-turning corner: a box holding every point InsideTriangle accepts, rounding
    // included. False when no box can be vouched for: slivers, or coordinates so large that the
    // crosses could overflow.
    static bool BlockingBox(Vector2 A, Vector2 B, Vector2 C, double& x0, double& y0, double& x1, double& y1);

    // For a left-turning corner of finite points: the strip low ≤ n·(P − O) ≤ high (n = (nx, ny)
    // a unit normal of the longest edge, O its start) that holds every point InsideTriangle
    // accepts among those within `reach` of all three corners, rounding included. Unlike the
    // box it exists for slivers too, whose rounding can let in points far along their line.
    static void BlockingStrip(Vector2 A, Vector2 B, Vector2 C, double reach, double& nx, double& ny,
                              double& ox, double& oy, double& low, double& high);

    // The straightforward ear test of the corner at ring positions u, v, w of the first n ring
    // entries: no other ring position may hold a point inside the triangle, duplicates included.
    static bool Snip(std::span<const Vector2> points, int u, int v, int w, int n, std::span<const int> ring);

    // Fills ring (points.size() entries) so that it walks the outline counter-clockwise.
    static void InitRing(std::span<const Vector2> points, std::span<int> ring);

    // Clips ears off the outline, walking it counter-clockwise, and writes three indices per
    // triangle backwards from the end of indices (room for 3·n): the last `returned` entries hold
    // the triangles in the reverse order of their discovery, each one clockwise. Gives up when the
    // attempt budget runs out.
    static int Clip(std::span<const Vector2> points, std::span<int> indices);
    // The same through the whole-ring ear test; ring must come from InitRing and is used as scratch.
    static int ClipReference(std::span<const Vector2> points, std::span<int> ring, std::span<int> indices);
};
