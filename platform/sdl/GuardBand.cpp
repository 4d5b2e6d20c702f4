/*
 * Cuts triangles to a rectangle by clipping each one against the four sides in turn. Clip sorts
 * out the cheap cases first, copying triangles that are wholly inside and skipping those wholly
 * beyond one side, and sends the rest through ClipPass, where Lerp makes the new corner vertices.
 * The resulting polygon is convex, which is what lets it be split into a fan from its first
 * vertex.
 */
#include "platform/sdl/GuardBand.h"

#include <cmath>

namespace {

DrawVertex Lerp(const DrawVertex& a, const DrawVertex& b, float t) {
    // Worked in float, so a falling channel does not wrap round; 10 to 13 at t = 0.5 gives 11.5,
    // rounded to 12.
    auto ch = [t](uint8_t x, uint8_t y) {
        return uint8_t(std::lround(float(x) + (float(y) - float(x)) * t));
    };
    return {a.x + (b.x - a.x) * t,
            a.y + (b.y - a.y) * t,
            {ch(a.color.r, b.color.r), ch(a.color.g, b.color.g), ch(a.color.b, b.color.b),
             ch(a.color.a, b.color.a)},
            a.u + (b.u - a.u) * t,
            a.v + (b.v - a.v) * t};
}

// One Sutherland-Hodgman pass against the plane "coord(v) * sign <= limit * sign".
template <class Coord>
void ClipPass(std::vector<DrawVertex>& in, std::vector<DrawVertex>& out, Coord coord, float limit,
              bool keepBelow) {
    // The two vectors must be different ones, since the output is emptied before the input is
    // read.
    out.clear();
    size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const DrawVertex& a = in[i];
        const DrawVertex& b = in[(i + 1) % n];
        float ca = coord(a), cb = coord(b);
        bool ina = keepBelow ? ca <= limit : ca >= limit;
        bool inb = keepBelow ? cb <= limit : cb >= limit;
        if (ina) out.push_back(a);
        // The ends lie on different sides, so cb - ca is not zero. From 0 to 400 with limit 300, t
        // is 0.75.
        if (ina != inb) out.push_back(Lerp(a, b, (limit - ca) / (cb - ca)));
    }
}

}  // namespace

GuardBand::GuardBand(RectInt t, float margin)
    : _x0(float(t.x) - margin),
      _y0(float(t.y) - margin),
      _x1(float(t.xMax()) + margin),
      _y1(float(t.yMax()) + margin) {}

// The test is written as a negated "inside", so a NaN coordinate counts as outside.
bool GuardBand::Contains(const DrawVertex* v, size_t count) const {
    for (size_t i = 0; i < count; ++i)
        if (!(v[i].x >= _x0 && v[i].x <= _x1 && v[i].y >= _y0 && v[i].y <= _y1)) return false;
    return true;
}

size_t GuardBand::Clip(const DrawVertex* v, const uint32_t* idx, size_t indexCount,
                       std::vector<DrawVertex>& outV, std::vector<int>& outI) const {
    size_t written = 0;
    std::vector<DrawVertex> poly, tmp;
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        const DrawVertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
        // A NaN or infinite corner would spoil the interpolation, so the whole triangle is
        // dropped.
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y) ||
            !std::isfinite(c.x) || !std::isfinite(c.y))
            continue;
        auto inside = [&](const DrawVertex& p) {
            return p.x >= _x0 && p.x <= _x1 && p.y >= _y0 && p.y <= _y1;
        };
        if (inside(a) && inside(b) && inside(c)) {
            int base = int(outV.size());
            outV.push_back(a);
            outV.push_back(b);
            outV.push_back(c);
            outI.insert(outI.end(), {base, base + 1, base + 2});
            ++written;
            continue;
        }
        // Entirely beyond one side: nothing of it shows.
        if ((a.x < _x0 && b.x < _x0 && c.x < _x0) || (a.x > _x1 && b.x > _x1 && c.x > _x1) ||
            (a.y < _y0 && b.y < _y0 && c.y < _y0) || (a.y > _y1 && b.y > _y1 && c.y > _y1))
            continue;
        // The passes swap the two buffers; after four of them the result is back in poly.
        poly = {a, b, c};
        ClipPass(
            poly, tmp, [](const DrawVertex& p) { return p.x; }, _x0, false);
        ClipPass(
            tmp, poly, [](const DrawVertex& p) { return p.x; }, _x1, true);
        ClipPass(
            poly, tmp, [](const DrawVertex& p) { return p.y; }, _y0, false);
        ClipPass(
            tmp, poly, [](const DrawVertex& p) { return p.y; }, _y1, true);
        if (poly.size() < 3) continue;
        int base = int(outV.size());
        outV.insert(outV.end(), poly.begin(), poly.end());
        // Five corners at base 10 give (10, 11, 12), (10, 12, 13) and (10, 13, 14).
        for (size_t k = 1; k + 1 < poly.size(); ++k) {
            outI.insert(outI.end(), {base, base + int(k), base + int(k) + 1});
            ++written;
        }
    }
    return written;
}
