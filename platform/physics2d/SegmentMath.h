#pragma once
#include <algorithm>
#include <cmath>

#include "core/types/Vector2.h"

// Small exact-enough primitives on points, segments, circles and capsules in the board plane.
namespace SegmentMath {

// Shapes closer than this count as touching, so points computed on a boundary stay on it.
constexpr float kTouch = 1e-4f;

inline Vector2 Perp(Vector2 v) {
    return {-v.y, v.x};
}

inline Vector2 ClosestOnSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float l2 = Vector2::Dot(ab, ab);
    if (l2 <= 0.f) return a;
    float s = Vector2::Dot(p - a, ab) / l2;
    s = s < 0.f ? 0.f : (s > 1.f ? 1.f : s);
    return a + ab * s;
}

inline float PointSegmentDistance2(Vector2 p, Vector2 a, Vector2 b) {
    return (p - ClosestOnSegment(p, a, b)).sqrMagnitude();
}

// Orientation in double precision so that near-parallel segments are judged consistently.
inline double Orient(Vector2 a, Vector2 b, Vector2 c) {
    return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

// Proper crossing of two segments (touching and collinear cases are left to distance tests).
inline bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    double d1 = Orient(c, d, a), d2 = Orient(c, d, b);
    if (!((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0))) return false;
    double d3 = Orient(a, b, c), d4 = Orient(a, b, d);
    return (d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0);
}

inline float SegmentSegmentDistance2(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    if (SegmentsCross(a, b, c, d)) return 0.f;
    float m = PointSegmentDistance2(a, c, d);
    m = std::min(m, PointSegmentDistance2(b, c, d));
    m = std::min(m, PointSegmentDistance2(c, a, b));
    return std::min(m, PointSegmentDistance2(d, a, b));
}

// Ray o + d t (d of unit length, 0 <= t <= tmax) against segment ab. On a hit, t and the
// normal facing the ray are written.
inline bool RaySegment(Vector2 o, Vector2 d, float tmax, Vector2 a, Vector2 b, float& t, Vector2& n) {
    Vector2 e = b - a;
    float denom = Vector2::Cross(d, e);
    Vector2 ao = a - o;
    float el = e.magnitude();
    if (std::fabs(denom) <= 1e-9f * std::max(el, 1e-9f)) {
        // Parallel: only a collinear segment is met, at its nearer end (or at once if o is on it).
        if (std::fabs(Vector2::Cross(ao, d)) > kTouch) return false;
        float ta = Vector2::Dot(ao, d), tb = Vector2::Dot(b - o, d);
        float lo = std::min(ta, tb), hi = std::max(ta, tb);
        if (hi < 0.f || lo > tmax) return false;
        t = lo < 0.f ? 0.f : lo;
        n = -d;
        return true;
    }
    float tt = Vector2::Cross(ao, e) / denom;
    float s = Vector2::Cross(ao, d) / denom;
    const float slack = 1e-6f;
    if (tt < 0.f || tt > tmax || s < -slack || s > 1.f + slack) return false;
    t = tt;
    Vector2 nn = el > 0.f ? Perp(e) / el : -d;
    n = Vector2::Dot(nn, d) > 0.f ? -nn : nn;
    return true;
}

// Ray against a disc; a ray starting inside hits at t = 0.
inline bool RayCircle(Vector2 o, Vector2 d, float tmax, Vector2 c, float r, float& t, Vector2& n) {
    Vector2 m = o - c;
    float b = Vector2::Dot(m, d);
    float cc = Vector2::Dot(m, m) - r * r;
    if (cc <= 0.f) {
        t = 0.f;
        n = -d;
        return true;
    }
    if (b > 0.f) return false;
    float disc = b * b - cc;
    if (disc < 0.f) return false;
    float tt = -b - std::sqrt(disc);
    if (tt < 0.f) tt = 0.f;
    if (tt > tmax) return false;
    t = tt;
    Vector2 p = o + d * tt - c;
    n = p.sqrMagnitude() > 0.f ? p.normalized() : -d;
    return true;
}

// Ray against the capsule of radius r around segment ab, for a ray that starts outside it.
inline bool RayCapsule(Vector2 o, Vector2 d, float tmax, Vector2 a, Vector2 b, float r, float& t,
                       Vector2& n) {
    if (r <= 0.f) return RaySegment(o, d, tmax, a, b, t, n);
    bool hit = false;
    float best = tmax, bt;
    Vector2 bn;
    if (RayCircle(o, d, best, a, r, bt, bn)) hit = true, best = bt, n = bn;
    if (RayCircle(o, d, best, b, r, bt, bn)) hit = true, best = bt, n = bn;
    Vector2 e = b - a;
    float el = e.magnitude();
    if (el > 0.f) {
        Vector2 off = Perp(e) * (r / el);
        if (RaySegment(o, d, best, a + off, b + off, bt, bn)) hit = true, best = bt, n = bn;
        if (RaySegment(o, d, best, a - off, b - off, bt, bn)) hit = true, best = bt, n = bn;
    }
    if (!hit) return false;
    t = best;
    Vector2 p = o + d * best;
    Vector2 q = p - ClosestOnSegment(p, a, b);
    if (q.sqrMagnitude() > 0.f) n = q.normalized();
    return true;
}

}  // namespace SegmentMath
