/*
 * Builds a box by taking the smaller minimum and larger maximum per axis, then answers overlap,
 * containment and size questions from those two corners alone.
 */
#pragma once
#include <algorithm>
#include <limits>

#include "core/types/Vector2.h"

// Axis-aligned box by its corners; the default box is empty. Touching boxes overlap.
struct Aabb2D {
    // Starting from +infinity here and -infinity below makes the first Add set both corners to its
    // point, with no special case.
    Vector2 min{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    Vector2 max{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};

    static Aabb2D Of(Vector2 a, Vector2 b) {
        return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    }
    bool Empty() const { return min.x > max.x || min.y > max.y; }
    void Add(Vector2 p) {
        // With the current corner as first argument, a NaN coordinate loses the comparison and
        // leaves that side unchanged.
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    void Add(const Aabb2D& o) {
        min = {std::min(min.x, o.min.x), std::min(min.y, o.min.y)};
        max = {std::max(max.x, o.max.x), std::max(max.y, o.max.y)};
    }
    Aabb2D Inflated(float r) const { return {{min.x - r, min.y - r}, {max.x + r, max.y + r}}; }
    bool Overlaps(const Aabb2D& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    bool Contains(const Aabb2D& o) const {
        return min.x <= o.min.x && min.y <= o.min.y && o.max.x <= max.x && o.max.y <= max.y;
    }
    bool Contains(Vector2 p) const { return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y; }
    Vector2 Size() const { return max - min; }
    // On a default box this adds +infinity and -infinity, which is NaN, so test Empty first.
    Vector2 Center() const { return (min + max) * 0.5f; }
    float Perimeter() const { return 2.f * ((max.x - min.x) + (max.y - min.y)); }
};
