/*
 * Keeps only centre and size and derives the corners on demand. Edits that work on corners, such
 * as growing to hold a point, go to min and max and back through SetMinMax. Containment and
 * overlap tests count touching faces as inside.
 */
#pragma once
#include "core/types/Vector3.h"

// Axis-aligned box given by its centre and size.
struct Bounds {
    Vector3 center;
    Vector3 size;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 c, Vector3 s) : center(c), size(s) {}

    Vector3 extents() const { return size * 0.5f; }
    Vector3 min() const { return center - extents(); }
    Vector3 max() const { return center + extents(); }
    void SetMinMax(Vector3 mn, Vector3 mx) {
        size = mx - mn;
        center = mn + size * 0.5f;
    }
    // A default box is a point at the origin, not an empty box, so the origin stays covered:
    // adding (4, 2, 0) gives centre (2, 1, 0) and size (4, 2, 0).
    void Encapsulate(Vector3 p) {
        Vector3 mn = min(), mx = max();
        SetMinMax({std::fmin(mn.x, p.x), std::fmin(mn.y, p.y), std::fmin(mn.z, p.z)},
                  {std::fmax(mx.x, p.x), std::fmax(mx.y, p.y), std::fmax(mx.z, p.z)});
    }
    // The amount goes onto the full size, so each face moves by half of it.
    void Expand(float amount) { size += Vector3{amount, amount, amount}; }
    bool Contains(Vector3 p) const {
        Vector3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    bool Intersects(const Bounds& o) const {
        Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    bool operator==(const Bounds& o) const { return center == o.center && size == o.size; }
};
