#pragma once
// Small numeric helpers shared by the engine layer and the game.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Maths {

constexpr float PI = 3.14159265358979323846f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
constexpr float Epsilon = 1.17549435e-38f;

// Round to nearest, halves to even (banker's rounding), as every integer conversion in the game does.
inline float RoundHalfEven(double v) {
    return static_cast<float>(std::nearbyint(v));
}
inline int RoundToInt(double v) {
    // std::nearbyint uses the current rounding mode, which is round-to-nearest-even by default.
    return static_cast<int>(std::nearbyint(v));
}
inline int FloorToInt(double v) {
    return static_cast<int>(std::floor(v));
}
inline int CeilToInt(double v) {
    return static_cast<int>(std::ceil(v));
}
// floor(v) held to [lo, hi]; NaN gives lo. Safe for any double, where a plain cast of a value
// outside int's range is undefined.
inline int FloorToIntClamped(double v, int lo, int hi) {
    if (!(v >= static_cast<double>(lo))) return lo;
    if (v >= static_cast<double>(hi)) return hi;
    // From a non-negative bound on, truncation is the floor (and needs no call into the maths library).
    if (lo >= 0) return static_cast<int>(v);
    return static_cast<int>(std::floor(v));
}

// a + b held to int's range: stored counters come from outside and may already sit at a limit.
inline int AddSaturated(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}

inline float Clamp01(float v) {
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.f;
}
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
}
// Shortest signed difference between two angles in degrees.
inline float DeltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}
inline float Repeat(float t, float length) {
    return t - std::floor(t / length) * length;
}
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline float Sign(float v) {
    return v >= 0.f ? 1.f : -1.f;
}

}  // namespace Maths
