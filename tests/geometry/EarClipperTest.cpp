/*
 * Checks the two regions that EarClipper computes around a candidate ear, a box and a strip,
 * against the point test they stand in for. Random triangles are built, turned so that A, B, C is
 * a left turn, and probed at points where float rounding decides. Each probe that InsideTriangle
 * accepts must lie within the box or between the strip's two limits. Probes that are rejected
 * prove nothing, so both random tests also count how many useful cases they met and fail when
 * there are too few. Seeds are fixed, so a failing triangle number can be reached again.
 */
#include "geometry/EarClipper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/types/Random.h"

namespace {

// Moves v by |ulps| neighbouring floats, up for a positive count and down for a negative one; 0
// returns v unchanged. The step follows the magnitude of v, so a nudge from 0 lands on a denormal.
float Nudge(float v, int ulps) {
    for (int i = 0; i < std::abs(ulps); ++i) v = std::nextafter(v, ulps > 0 ? INFINITY : -INFINITY);
    return v;
}

// Probe points where rounding decides: corners and edge points moved by a few ulps, and points on
// the edges' extensions just past the corners.
std::vector<Vector2> Probes(Vector2 A, Vector2 B, Vector2 C, RandomSource& rnd) {
    std::vector<Vector2> out;
    const Vector2 corners[3] = {A, B, C};
    for (int k = 0; k < 3; ++k) {
        Vector2 p = corners[k], q = corners[(k + 1) % 3];
        // The integer Range leaves out its upper bound, so -4 to 5 gives shifts of -4 to 4 ulps.
        // With six corner probes, one edge point and two extension points, each edge adds 9
        // probes, 27 for a triangle.
        for (int j = 0; j < 6; ++j)
            out.push_back({Nudge(p.x, rnd.Range(-4, 5)), Nudge(p.y, rnd.Range(-4, 5))});
        Vector2 onEdge = Vector2::LerpUnclamped(p, q, rnd.Range(0.f, 1.f));
        out.push_back({Nudge(onEdge.x, rnd.Range(-2, 3)), Nudge(onEdge.y, rnd.Range(-2, 3))});
        out.push_back(Vector2::LerpUnclamped(p, q, rnd.Range(1.f, 1.001f)));
        out.push_back(Vector2::LerpUnclamped(p, q, rnd.Range(-0.001f, 0.f)));
    }
    return out;
}

// Every point InsideTriangle accepts lies in the box, including those that are accepted only
// through rounding although they lie outside the triangle's own bounds.
TEST(EarClipperBlockingBox, HoldsEveryPointInsideTriangleAccepts) {
    RandomSource rnd(12345);
    int boxes = 0, acceptedOutsideBounds = 0;
    const float scales[] = {1e-30f, 1e-3f, 1.f, 100.f, 1e6f, 1e17f};
    for (int t = 0; t < 200000; ++t) {
        float scale = scales[t % 6];
        // Every fourth triangle is moved by up to 1000 times its size, which coarsens its
        // coordinates relative to its shape. Those t are even, so they meet the scales 1e-30, 1
        // and 1e6, and the 1e17 triangles stay near the origin.
        Vector2 offset =
            t % 4 == 0 ? Vector2{rnd.Range(-1e3f, 1e3f), rnd.Range(-1e3f, 1e3f)} * scale : Vector2{};
        auto pick = [&] { return Vector2{rnd.Range(-1.f, 1.f), rnd.Range(-1.f, 1.f)} * scale + offset; };
        Vector2 A = pick(), B = pick(), C = pick();
        // Thin triangles: C falls on the line through A and B, possibly past either end, plus a
        // sideways shift of about a thousandth of the scale.
        if (t % 3 == 0) C = Vector2::LerpUnclamped(A, B, rnd.Range(-0.5f, 1.5f)) + (pick() - offset) * 1e-3f;
        if (!EarClipper::IsLeftTurn(A, B, C)) std::swap(B, C);
        // Still no left turn after the swap means that the corners are collinear as far as the
        // predicate can tell, so there is no ear to test.
        if (!EarClipper::IsLeftTurn(A, B, C)) continue;
        double x0, y0, x1, y1;
        // A refusal is a permitted answer and leaves no box to check; the count at the end makes
        // sure that refusals stay the minority.
        if (!EarClipper::BlockingBox(A, B, C, x0, y0, x1, y1)) continue;
        ++boxes;
        float minX = std::min({A.x, B.x, C.x}), maxX = std::max({A.x, B.x, C.x});
        float minY = std::min({A.y, B.y, C.y}), maxY = std::max({A.y, B.y, C.y});
        for (Vector2 P : Probes(A, B, C, rnd)) {
            if (!EarClipper::InsideTriangle(A, B, C, P)) continue;
            acceptedOutsideBounds += P.x < minX || P.x > maxX || P.y < minY || P.y > maxY;
            // The floats widen to double exactly, so the comparison itself adds no rounding.
            ASSERT_TRUE(P.x >= x0 && P.x <= x1 && P.y >= y0 && P.y <= y1)
                << "triangle " << t << " (" << A.x << "," << A.y << ") (" << B.x << "," << B.y << ") (" << C.x
                << "," << C.y << ") point (" << P.x << "," << P.y << ")";
        }
    }
    EXPECT_GT(boxes, 100000);
    // The probes do reach the rounding cases the margin is for.
    EXPECT_GT(acceptedOutsideBounds, 100);
}

// Slivers: rounding lets in points far along their line, beyond both ends; the strip must hold
// every accepted point within its reach, while a box cannot be vouched for.
TEST(EarClipperBlockingStrip, HoldsEveryPointInsideTriangleAcceptsAlongASliver) {
    RandomSource rnd(777);
    int slivers = 0, acceptedBeyondTheEnds = 0;
    const float scales[] = {1e-3f, 1.f, 50.f, 1e5f};
    for (int t = 0; t < 100000; ++t) {
        float scale = scales[t % 4];
        Vector2 offset{rnd.Range(-1.f, 1.f) * scale * 10, rnd.Range(-1.f, 1.f) * scale * 10};
        Vector2 A = Vector2{rnd.Range(-1.f, 1.f), rnd.Range(-1.f, 1.f)} * scale + offset;
        Vector2 C = Vector2{rnd.Range(-1.f, 1.f), rnd.Range(-1.f, 1.f)} * scale + offset;
        // B starts on the segment between A and C and is then shifted by at most 2 ulps per axis,
        // so the height of the triangle is nothing but rounding.
        Vector2 B = Vector2::LerpUnclamped(A, C, rnd.Range(0.05f, 0.95f));
        B = {Nudge(B.x, rnd.Range(-2, 3)), Nudge(B.y, rnd.Range(-2, 3))};
        // Swapping A and C reverses the turn while B stays between them, so AC remains the long
        // side that the probes below run along.
        if (!EarClipper::IsLeftTurn(A, B, C)) std::swap(A, C);
        if (!EarClipper::IsLeftTurn(A, B, C)) continue;
        ++slivers;
        // The strip is promised only for points within reach of the corners. Probes go 1.4 lengths
        // past either end, thus about 2.4 lengths from the farther corner, which a reach of 4
        // lengths covers with room to spare.
        double length = Vector2::Distance(A, C), reach = 4 * length;
        double nx, ny, ox, oy, low, high;
        EarClipper::BlockingStrip(A, B, C, reach, nx, ny, ox, oy, low, high);
        for (int p = 0; p < 12; ++p) {
            float along = rnd.Range(-1.4f, 2.4f);
            Vector2 P = Vector2::LerpUnclamped(A, C, along);
            P = {Nudge(P.x, rnd.Range(-3, 4)), Nudge(P.y, rnd.Range(-3, 4))};
            if (!EarClipper::InsideTriangle(A, B, C, P)) continue;
            if (Vector2::Distance(P, A) > reach || Vector2::Distance(P, B) > reach ||
                Vector2::Distance(P, C) > reach)
                continue;
            // along is 0 at A and 1 at C; the extra 0.01 keeps points that were merely nudged at
            // an end from counting as beyond it.
            acceptedBeyondTheEnds += along < -0.01f || along > 1.01f;
            // Position of P along the direction (nx, ny), measured from (ox, oy). Where long
            // double is wider than double, the test's own rounding stays well below the limits it
            // compares with.
            long double d = static_cast<long double>(nx) * (static_cast<long double>(P.x) - ox) +
                            static_cast<long double>(ny) * (static_cast<long double>(P.y) - oy);
            ASSERT_TRUE(d >= low && d <= high)
                << "sliver " << t << " (" << A.x << "," << A.y << ") (" << B.x << "," << B.y << ") (" << C.x
                << "," << C.y << ") point at " << along;
        }
    }
    EXPECT_GT(slivers, 50000);
    EXPECT_GT(acceptedBeyondTheEnds, 100);
}

// The unit triangle pins the margin from both sides: the box must reach past 0 and 1, but by less
// than 1e-4. The refusals then cover a height of 1e-7 on a base of 1, coordinates of 2e18,
// infinity and NaN.
TEST(EarClipperBlockingBox, RefusesSliversAndCoordinatesBeyondTheLimit) {
    double x0, y0, x1, y1;
    EXPECT_TRUE(EarClipper::BlockingBox({0, 0}, {1, 0}, {0, 1}, x0, y0, x1, y1));
    EXPECT_LT(x0, 0);
    EXPECT_GT(x0, -1e-4);
    EXPECT_GT(x1, 1);
    EXPECT_LT(x1, 1 + 1e-4);
    EXPECT_FALSE(EarClipper::BlockingBox({0, 0}, {1, 0}, {0.5f, 1e-7f}, x0, y0, x1, y1));
    EXPECT_FALSE(EarClipper::BlockingBox({0, 0}, {2e18f, 0}, {0, 2e18f}, x0, y0, x1, y1));
    EXPECT_FALSE(EarClipper::BlockingBox({0, 0}, {INFINITY, 0}, {0, 1}, x0, y0, x1, y1));
    EXPECT_FALSE(EarClipper::BlockingBox({0, 0}, {NAN, 0}, {0, 1}, x0, y0, x1, y1));
}

}  // namespace
