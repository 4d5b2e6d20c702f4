#pragma once
#include <cmath>
#include <span>

#include "core/types/Vector2.h"

// How far from the origin a point may lie. Boards are a few hundred units across; a coordinate
// past this is a fault upstream, and float grids and casts to int stop being safe long before
// the float range ends, so shapes and outlines refuse such points.
namespace WorldLimits {

constexpr float kMaxCoordinate = 1e6f;

// False for NaN and infinities too.
inline bool Accepts(float v) {
    return std::fabs(v) <= kMaxCoordinate;
}
inline bool Accepts(Vector2 p) {
    return Accepts(p.x) && Accepts(p.y);
}
inline bool Accepts(std::span<const Vector2> points) {
    for (Vector2 p : points)
        if (!Accepts(p)) return false;
    return true;
}

}  // namespace WorldLimits
