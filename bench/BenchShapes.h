#pragma once
// Outlines the geometry benchmarks share.
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/types/Maths.h"
#include "core/types/Random.h"
#include "core/types/Vector2.h"

namespace bench {

// A territory-like outline: n points around a circle, radius jittered by ±noise (star-shaped, so simple).
inline std::vector<Vector2> NoisyCircle(int n, float radius = 20.f, float noise = 0.05f, uint64_t seed = 42) {
    RandomSource rnd(seed);
    std::vector<Vector2> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        float angle = 2.f * Maths::PI * i / n;
        float r = radius * (1.f + rnd.Range(-noise, noise));
        out.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return out;
}

}  // namespace bench
