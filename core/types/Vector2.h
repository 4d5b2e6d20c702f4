/*
 * Gives the 2D arithmetic, measures and blends used for points and directions, all by value. Two
 * notions of equality live side by side: the == operator forgives small differences, while
 * ExactlyEquals and the hash helpers at the end do not. Hashed containers need the exact pair,
 * because nearly equal points generally hash differently.
 */
#pragma once
#include <cmath>
#include <functional>

#include "core/types/Maths.h"

// Only declared here because Vector3.h includes this header; code that converts from Vector3 must
// include Vector3.h, where the constructor is defined.
struct Vector3;

// A single-precision point or direction on the board (world x-y plane).
struct Vector2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Left implicit, so a Vector3 can be passed wherever a Vector2 is expected, losing its depth
    // without a cast.
    Vector2(const Vector3& v);  // drops z

    static constexpr Vector2 zero() { return {0.f, 0.f}; }
    static constexpr Vector2 one() { return {1.f, 1.f}; }
    static constexpr Vector2 up() { return {0.f, 1.f}; }
    static constexpr Vector2 down() { return {0.f, -1.f}; }
    static constexpr Vector2 left() { return {-1.f, 0.f}; }
    static constexpr Vector2 right() { return {1.f, 0.f}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    // Approximate equality: squared distance below 1e-10.
    bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    // The tolerance is an absolute 1e-5 or so. Near 1000 neighbouring floats are already about
    // 6e-5 apart, so there the comparison is in effect exact.
    bool operator!=(Vector2 o) const { return !(*this == o); }
    // Exact comparison of both coordinates (membership tests on point lists use this).
    constexpr bool ExactlyEquals(Vector2 o) const { return x == o.x && y == o.y; }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    Vector2 normalized() const {
        // A vector too short to have a reliable direction becomes zero instead of being divided by
        // almost nothing, so callers must expect a zero result.
        float m = magnitude();
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // Positive when b lies counter-clockwise of a: right against up gives 1, up against right
    // gives -1.
    static constexpr float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Maths::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // t outside 0..1 extrapolates: from (0, 0) to (2, 0) with t = 1.5 gives (3, 0).
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // fmin and fmax return the other operand when one is NaN, so a NaN coordinate does not spread
    // into the result.
    static Vector2 Min(Vector2 a, Vector2 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }
    // Unsigned angle between two directions, in degrees.
    static float Angle(Vector2 from, Vector2 to) {
        float d = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        // A zero vector has no direction; returning 0 avoids the division. The clamp below keeps
        // rounding from pushing the cosine past 1, where acos gives NaN.
        if (d < 1e-15f) return 0.f;
        return std::acos(Maths::Clamp(Dot(from, to) / d, -1.f, 1.f)) * Maths::Rad2Deg;
    }
    // Counter-clockwise is positive: right to up is 90, up to right is -90. Exactly opposite
    // directions give 180, since Sign(0) is 1.
    static float SignedAngle(Vector2 from, Vector2 to) {
        return Angle(from, to) * Maths::Sign(from.x * to.y - from.y * to.x);
    }
};

inline constexpr Vector2 operator*(float s, Vector2 v) {
    return {v.x * s, v.y * s};
}

// Hash on the exact bit patterns; pair with ExactlyEquals-based containers.
struct Vector2ExactHash {
    // 0 and -0 compare equal and std::hash gives them the same value, as a hash container
    // requires. Shifting a into the mix makes the order of the coordinates matter.
    size_t operator()(Vector2 v) const {
        size_t a = std::hash<float>{}(v.x), b = std::hash<float>{}(v.y);
        return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
    }
};
// A point with a NaN coordinate does not equal even itself, so a lookup cannot find it.
struct Vector2ExactEq {
    bool operator()(Vector2 a, Vector2 b) const { return a.ExactlyEquals(b); }
};
