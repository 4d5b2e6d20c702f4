#pragma once
#include <algorithm>

#include "core/types/Vector2.h"

// A float rectangle: position of its minimum corner and its size. Which way y points depends on
// the space it lives in (viewport and screen rectangles have y up, draw-list rectangles y down).
struct Rect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }

    // Minimum edges inclusive, maximum edges exclusive.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool Overlaps(const Rect& o) const {
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }
    bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// An integer pixel rectangle.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr RectInt() = default;
    constexpr RectInt(int x_, int y_, int w_, int h_) : x(x_), y(y_), width(w_), height(h_) {}

    int xMax() const { return x + width; }
    int yMax() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    RectInt Intersect(const RectInt& o) const {
        int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        int x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    bool operator==(const RectInt& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};
