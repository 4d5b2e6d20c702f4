#pragma once
#include <cmath>

#include "core/types/Maths.h"
#include "core/types/Vector2.h"

// How an element's local space lands on the screen: screen = origin + ex * x + ey * y (screen
// pixels, y up). Exact for UI under overlay canvases and orthographic cameras.
struct UiAffine {
    Vector2 origin;
    Vector2 ex{1.f, 0.f};
    Vector2 ey{0.f, 1.f};

    Vector2 Apply(Vector2 p) const { return origin + ex * p.x + ey * p.y; }
    // Screen point back into local space; false when the element is squashed flat.
    bool Invert(Vector2 screen, Vector2& local) const {
        float det = Vector2::Cross(ex, ey);
        if (std::fabs(det) < 1e-12f) return false;
        Vector2 d = screen - origin;
        local = {Vector2::Cross(d, ey) / det, Vector2::Cross(ex, d) / det};
        return true;
    }
    // Screen pixels per local unit along x.
    float Scale() const { return ex.magnitude(); }
    // Counter-clockwise turn of the local x axis on screen, degrees.
    float Rotation() const { return std::atan2(ex.y, ex.x) * Maths::Rad2Deg; }
    // The local y axis points down on screen (the element is mirrored).
    bool Mirrored() const { return Vector2::Cross(ex, ey) < 0.f; }
};
