#pragma once
#include <algorithm>
#include <cmath>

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
    bool ExactlyEquals(const Affine2D& o) const {
        return ex.ExactlyEquals(o.ex) && ey.ExactlyEquals(o.ey) && t.ExactlyEquals(o.t);
    }
};
