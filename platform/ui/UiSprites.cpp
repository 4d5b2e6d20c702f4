/*
 * Paints simple shapes in white, with the shape held in alpha, so that the element showing a
 * sprite decides its colour. Each shape is a coverage function that Paint evaluates at every pixel
 * centre, mostly from a signed distance to the outline. Apart from Solid, the getters first look
 * in the world's SpriteCache and paint only when their slot is empty. The returned sprites are
 * shared, so altering one changes it for every element that uses it.
 */
#include "platform/ui/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "core/types/Maths.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Engine.h"

namespace {
constexpr float kSupersample = 2.f;  // texture pixels per canvas unit

float Clamp01(float v) {
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}

// Signed distance from p to a rounded box centred at c (negative inside).
float RoundedBoxDistance(float px, float py, float cx, float cy, float hx, float hy, float r) {
    // q measures how far the point lies beyond the centre of the nearest corner arc on each axis.
    // With half sizes of 10 and r = 4, the box centre has q = -6 on both axes and gives -6 - 4 =
    // -10, while the square corner (10, 10) has q = 4 and gives 5.66 - 4 = 1.66, outside the arc.
    float qx = std::fabs(px - cx) - (hx - r), qy = std::fabs(py - cy) - (hy - r);
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    // Projects the point on the segment and clamps to its ends, which gives strokes round caps.
    // The two end points must differ, or this divides by zero.
    float t = Clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
    float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// A white texture whose alpha is coverage(x, y) at each pixel centre (x, y from the bottom).
std::shared_ptr<Texture2D> Paint(int w, int h, const std::function<float(float, float)>& coverage) {
    auto tex = std::make_shared<Texture2D>(w, h, Color::clear());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Clamping lets coverage functions return plain distances in pixels. Adding 0.5 to the
            // depth inside the outline, as the shapes here do, gives half alpha on the outline and
            // a soft edge one pixel wide.
            float a = Clamp01(coverage(float(x) + 0.5f, float(y) + 0.5f));
            tex->SetPixel32(x, y, {255, 255, 255, Color32::ToByte(a)});
        }
    tex->filterMode = FilterMode::Bilinear;
    tex->Apply();
    return tex;
}

int Key(float v) {
    // Rounds to hundredths, so 12.341 and 12.344 share key 1234 and the sprite painted for
    // whichever came first.
    return int(std::lround(v * 100.f));
}
}  // namespace

namespace {
// Painted once per world and shared by every element that asks.
struct SpriteCache {
    std::map<int, std::shared_ptr<Sprite>> rounded, rings;
    std::map<std::pair<int, int>, std::shared_ptr<Sprite>> soft;
    std::shared_ptr<Sprite> circle, checkmark, arrow;
};
SpriteCache& Cache() {
    return Engine::Service<SpriteCache>();
}
}  // namespace

std::shared_ptr<Sprite> UiSprites::RoundedRect(float radius) {
    auto& cache = Cache().rounded;
    // Clamped before the key is made, so all radii above 128 share one cached sprite.
    radius = std::clamp(radius, 1.f, 128.f);
    auto& slot = cache[Key(radius)];
    if (slot) return slot;
    int r = std::max(2, int(std::ceil(radius * kSupersample)));
    // The two extra pixels are the strip between the borders that slicing stretches: radius 10
    // gives r = 20, a texture of 42 and 42 - 2 * 20 = 2.
    int size = 2 * r + 2;
    float c = float(size) * 0.5f, half = float(size) * 0.5f;
    auto tex = Paint(size, size, [&](float x, float y) {
        return 0.5f - RoundedBoxDistance(x, y, c, c, half, half, float(r));
    });
    // Makes up for rounding r to whole pixels, so the corner still shows at the requested radius.
    // Radius 10.3 gives r = 21 and about 203.9 pixels per unit, and 21 * 100 / 203.9 is 10.3
    // again.
    float ppu = 100.f * float(r) / radius;
    slot = Sprite::Create(tex, {0.f, 0.f, float(size), float(size)}, {0.5f, 0.5f}, ppu,
                          {float(r), float(r), float(r), float(r)});
    return slot;
}

std::shared_ptr<Sprite> UiSprites::SoftRoundedRect(float radius, float blur) {
    auto& cache = Cache().soft;
    radius = std::clamp(radius, 0.f, 128.f);
    // The lower limit keeps the division by 2 * b below away from zero.
    blur = std::clamp(blur, 0.5f, 64.f);
    auto& slot = cache[{Key(radius), Key(blur)}];
    if (slot) return slot;
    float r = radius * kSupersample, b = blur * kSupersample;
    // The shape's half size is r + b so its middle is fully covered and the centre can stretch.
    float halfShape = r + b;
    // Adds room for the outer half of the fade plus a clear pixel on each side. Radius 20 and blur
    // 16 give r = 40, b = 32, a half shape of 72 and a size of 210; the border is then 104,
    // leaving 2 pixels to stretch.
    int size = int(std::ceil(2.f * (halfShape + b))) + 2;
    float c = float(size) * 0.5f;
    auto tex = Paint(size, size, [&](float x, float y) {
        float d = RoundedBoxDistance(x, y, c, c, halfShape, halfShape, std::max(r, 0.5f));
        // Runs from 0 at b inside the outline to 1 at b outside it, with 0.5 and thus half alpha
        // on the outline itself.
        float t = Clamp01((d + b) / (2.f * b));
        return 1.f - t * t * (3.f - 2.f * t);  // smoothstep fall-off across the outline
    });
    float border = std::floor(float(size) * 0.5f - 1.f);
    slot = Sprite::Create(tex, {0.f, 0.f, float(size), float(size)}, {0.5f, 0.5f}, 100.f * kSupersample,
                          {border, border, border, border});
    return slot;
}

std::shared_ptr<Sprite> UiSprites::Circle() {
    std::shared_ptr<Sprite>& s = Cache().circle;
    if (s) return s;
    const int size = 192;
    // The radius stops a pixel short of the texture's edge so that the soft rim is not cut off.
    float c = size * 0.5f, rad = c - 1.f;
    auto tex = Paint(size, size, [&](float x, float y) { return rad - std::hypot(x - c, y - c) + 0.5f; });
    s = Sprite::Create(tex);
    return s;
}

std::shared_ptr<Sprite> UiSprites::Ring(float thickness) {
    auto& cache = Cache().rings;
    thickness = std::clamp(thickness, 0.02f, 1.f);
    auto& slot = cache[Key(thickness)];
    if (slot) return slot;
    const int size = 192;
    // Thickness is a share of the outer radius: 0.05 gives a band from 90.25 to 95, and 1 fills
    // the whole disc.
    float c = size * 0.5f, outer = c - 1.f, inner = outer * (1.f - thickness);
    auto tex = Paint(size, size, [&](float x, float y) {
        float d = std::hypot(x - c, y - c);
        return std::min(outer - d + 0.5f, d - inner + 0.5f);
    });
    slot = Sprite::Create(tex);
    return slot;
}

std::shared_ptr<Sprite> UiSprites::Checkmark() {
    std::shared_ptr<Sprite>& s = Cache().checkmark;
    if (s) return s;
    const int size = 96;
    // Half the stroke's width, because it is compared with the distance to the centre line: 7.2
    // pixels make a stroke of 14.4.
    const float w = size * 0.075f;
    auto tex = Paint(size, size, [&](float x, float y) {
        float u = x, v = y, k = float(size);
        float d = std::min(SegmentDistance(u, v, 0.18f * k, 0.52f * k, 0.42f * k, 0.28f * k),
                           SegmentDistance(u, v, 0.42f * k, 0.28f * k, 0.84f * k, 0.74f * k));
        return w - d + 0.5f;
    });
    s = Sprite::Create(tex);
    return s;
}

std::shared_ptr<Sprite> UiSprites::Arrow() {
    std::shared_ptr<Sprite>& s = Cache().arrow;
    if (s) return s;
    const int size = 64;
    auto tex = Paint(size, size, [&](float x, float y) {
        // Inside all three edges of a triangle pointing down, softened by a pixel.
        const float ax = 0.14f * size, ay = 0.70f * size, bx = 0.86f * size, by = 0.70f * size;
        const float cx = 0.5f * size, cy = 0.26f * size;
        // Signed distance to the line through two corners, negative inside for the corner order
        // used below. Reversing that order would swap inside and outside.
        auto edge = [&](float x0, float y0, float x1, float y1) {
            float nx = y1 - y0, ny = x0 - x1;
            float len = std::hypot(nx, ny);
            return ((x - x0) * nx + (y - y0) * ny) / len;
        };
        float d = std::max({edge(ax, ay, cx, cy), edge(cx, cy, bx, by), edge(bx, by, ax, ay)});
        return 0.5f - d;
    });
    s = Sprite::Create(tex);
    return s;
}

// Not cached: each call makes a new texture and sprite, so keep the result instead of asking every
// frame.
std::shared_ptr<Sprite> UiSprites::Solid(Color color) {
    auto tex = std::make_shared<Texture2D>(1, 1, color);
    tex->filterMode = FilterMode::Point;
    tex->Apply();
    return Sprite::Create(tex);
}
