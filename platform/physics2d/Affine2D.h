#pragma once
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/types/Vector2.h"

// Local-to-world map of a collider in the board plane: world = ex * x + ey * y + t.
struct Affine2D {
    Vector2 ex{1.f, 0.f};
    Vector2 ey{0.f, 1.f};
    Vector2 t;

    Vector2 Apply(Vector2 p) const { return {ex.x * p.x + ey.x * p.y + t.x, ex.y * p.x + ey.y * p.y + t.y}; }
    // How much the map stretches a radius (the larger axis, like a scaled circle).
    float RadiusScale() const { return std::max(ex.magnitude(), ey.magnitude()); }
    bool IsIdentity() const { return ExactlyEquals({}); }
    // Bit for bit, so a map that went NaN does not count as changed on every look.
    bool ExactlyEquals(const Affine2D& o) const {
        const float a[6] = {ex.x, ex.y, ey.x, ey.y, t.x, t.y},
                    b[6] = {o.ex.x, o.ex.y, o.ey.x, o.ey.y, o.t.x, o.t.y};
        for (int i = 0; i < 6; ++i)
            if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i])) return false;
        return true;
    }
};
