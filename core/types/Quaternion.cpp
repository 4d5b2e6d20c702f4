/*
 * Builds rotations from angles, blends and compares them, applies them to vectors and reads Euler
 * angles from them. A quaternion and its negation are the same rotation, so blending and angle
 * measurement both deal with the sign. Rotating a vector does not normalise first and relies on
 * unit length.
 */
#include "core/types/Quaternion.h"

#include <cmath>

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    float hx = ex * Maths::Deg2Rad * 0.5f, hy = ey * Maths::Deg2Rad * 0.5f, hz = ez * Maths::Deg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0.f, 0.f, std::cos(hx)};
    Quaternion qy{0.f, std::sin(hy), 0.f, std::cos(hy)};
    Quaternion qz{0.f, 0.f, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts first, which gives the order z, x, y. The formulas in eulerAngles
    // assume this order, so the two must change together.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    // normalized() returns an exact zero vector for an axis too short to have a direction, so this
    // exact test catches it.
    if (n.sqrMagnitude() == 0.f) return identity();
    float h = degrees * Maths::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    // Flipping b keeps its rotation but takes the shorter way round; without it a blend could
    // swing through the long arc or pass near zero length.
    if (Dot(a, b) < 0.f) b = {-b.x, -b.y, -b.z, -b.w};
    Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Maths::Clamp01(t));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, and the cap below stops rounding above 1 from
    // making acos return NaN.
    float d = std::fabs(Dot(a.normalized(), b.normalized()));
    if (d > 1.f) d = 1.f;
    return 2.f * std::acos(d) * Maths::Rad2Deg;
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.f;
    return v + t * w + Vector3::Cross(q, t);
}

// fmod keeps the sign, so -90 becomes 270. The last test matters for tiny negatives, where adding
// 360 rounds to exactly 360.
static float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0.f) a += 360.f;
    if (a >= 360.f) a -= 360.f;
    return a;
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): rotation = Ry * Rx * Rz.
    Quaternion q = normalized();
    float sinx = 2.f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    if (std::fabs(sinx) >= 0.9999f) {
        // Gimbal lock: put everything in y.
        ex = std::copysign(90.f, sinx);
        ey = std::atan2(2.f * (q.x * q.y - q.w * q.z), 1.f - 2.f * (q.y * q.y + q.z * q.z)) * Maths::Rad2Deg;
        ez = 0.f;
        ey = -ey;
    } else {
        // asin yields only -90..90, so a larger x angle returns as an equivalent triple:
        // Euler(120, 0, 0) reads back as about (60, 180, 180).
        ex = std::asin(sinx) * Maths::Rad2Deg;
        ey = std::atan2(2.f * (q.x * q.z + q.w * q.y), 1.f - 2.f * (q.x * q.x + q.y * q.y)) * Maths::Rad2Deg;
        ez = std::atan2(2.f * (q.x * q.y + q.w * q.z), 1.f - 2.f * (q.x * q.x + q.z * q.z)) * Maths::Rad2Deg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}
