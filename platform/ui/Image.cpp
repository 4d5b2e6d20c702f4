/*
 * Builds the mesh of a sprite or a plain colour rectangle. PopulateMesh first fits the rectangle
 * to the sprite's aspect if asked, then takes one of two paths. A partial radial fill becomes a
 * triangle fan from RadialSector, which works in a unit square that is then mapped onto the
 * rectangle and the texture area. Otherwise it makes one quad, or up to nine for borders, and
 * ClipQuad cuts these for a horizontal or vertical fill.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "core/types/Maths.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {
struct Quad {
    float x0, y0, x1, y1;  // positions
    float u0, v0, u1, v1;  // texture coordinates
};

// Keeps the part of the quad with `axis` coordinate in [lo, hi], texture coordinates following.
bool ClipQuad(Quad& q, int axis, float lo, float hi) {
    float& a0 = axis == 0 ? q.x0 : q.y0;
    float& a1 = axis == 0 ? q.x1 : q.y1;
    float& t0 = axis == 0 ? q.u0 : q.v0;
    float& t1 = axis == 0 ? q.u1 : q.v1;
    float n0 = std::max(a0, lo), n1 = std::min(a1, hi);
    // Nothing is left to draw. Getting past this also means a1 > a0, so span is above zero in the
    // divisions below.
    if (n1 <= n0) return false;
    float span = a1 - a0;
    // Positions 0..100 with texture coordinates 0..1, cut at 25, end at coordinate 0.25.
    float nt0 = t0 + (n0 - a0) / span * (t1 - t0);
    float nt1 = t0 + (n1 - a0) / span * (t1 - t0);
    a0 = n0;
    a1 = n1;
    t0 = nt0;
    t1 = nt1;
    return true;
}

// Where the ray from c along d leaves the unit square.
Vector2 SquareExit(Vector2 c, Vector2 d) {
    // Ends up as the distance to the nearest side that d heads for; with no direction at all it
    // falls back to 0 and the result is c.
    float t = 1e30f;
    if (d.x > 1e-7f) t = std::min(t, (1.f - c.x) / d.x);
    if (d.x < -1e-7f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-7f) t = std::min(t, (1.f - c.y) / d.y);
    if (d.y < -1e-7f) t = std::min(t, -c.y / d.y);
    if (t > 1e29f) t = 0.f;
    Vector2 p = c + d * t;
    return {Maths::Clamp01(p.x), Maths::Clamp01(p.y)};
}

// The filled sector of the unit square as a polygon around its centre point (first entry).
std::vector<Vector2> RadialSector(Image::FillMethod method, int origin, bool clockwise, float amount) {
    Vector2 c;
    float startDeg, total;
    float dir = clockwise ? -1.f : 1.f;
    switch (method) {
        case Image::FillMethod::Radial90: {
            static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            // Degrees counter-clockwise from +x, with y up, pointing from the corner to the middle
            // of the square. Starting 45 degrees to one side makes the 90 degree sweep cover the
            // square: bottom left, clockwise, goes from 90 down to 0.
            static const float inward[4] = {45.f, -45.f, -135.f, 135.f};
            int o = origin & 3;
            c = corners[o];
            total = 90.f;
            startDeg = inward[o] - dir * 45.f;
            break;
        }
        case Image::FillMethod::Radial180: {
            static const Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float inward[4] = {90.f, 0.f, -90.f, 180.f};
            int o = origin & 3;
            c = edges[o];
            total = 180.f;
            // Half the sweep to one side of inward: from the bottom edge, clockwise, it runs from
            // 180 down to 0.
            startDeg = inward[o] - dir * 90.f;
            break;
        }
        default: {
            static const float outward[4] = {-90.f, 0.f, 90.f, 180.f};
            c = {0.5f, 0.5f};
            total = 360.f;
            startDeg = outward[origin & 3];
            break;
        }
    }
    const float a0 = startDeg * Maths::Deg2Rad, sweep = amount * total * Maths::Deg2Rad;
    auto dirAt = [&](float a) { return Vector2(std::cos(a), std::sin(a)); };
    std::vector<Vector2> poly{c, SquareExit(c, dirAt(a0))};
    // Square corners strictly inside the sweep, in sweep order.
    std::vector<std::pair<float, Vector2>> corners;
    for (Vector2 k : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
        Vector2 d = k - c;
        // For Radial90 the centre is itself a corner and has no direction.
        if (d.sqrMagnitude() < 1e-12f) continue;
        // The angle from the start in the sweep's direction, wrapped to 0..2 pi, so sorting works
        // both ways round. Half a clockwise turn from the bottom finds (0, 0) at 45 and (0, 1) at
        // 135 degrees; the other two, at 225 and 315, lie past the 180 degree sweep.
        float rel = (std::atan2(d.y, d.x) - a0) * dir;
        rel = std::fmod(rel, 2.f * Maths::PI);
        if (rel < 0.f) rel += 2.f * Maths::PI;
        // The margin drops corners that match the first or last exit point, which are pushed on
        // their own.
        if (rel > 1e-5f && rel < sweep - 1e-5f) corners.emplace_back(rel, k);
    }
    std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& k : corners) poly.push_back(k.second);
    poly.push_back(SquareExit(c, dirAt(a0 + dir * sweep)));
    return poly;
}
}  // namespace

void Image::SetFillAmount(float amount) {
    // NaN compares false with any number, so it becomes 0 before clamping.
    _fillAmount = Maths::Clamp01(std::isnan(amount) ? 0.f : amount);
}

void Image::SetNativeSize() {
    if (!sprite) return;
    Canvas* c = canvas();
    float ref = c ? c->referencePixelsPerUnit : 100.f;
    // Sprite pixels per canvas unit: at 200 pixels per unit against a reference of 100, a sprite
    // 300 wide becomes 150.
    float k = sprite->pixelsPerUnit() / ref;
    rectTransform()->SetSizeDelta({sprite->rect().width / k, sprite->rect().height / k});
}

void Image::PopulateMesh(UiMesh& mesh) {
    Rect r = rectTransform()->rect();
    if (r.width <= 0.f || r.height <= 0.f) return;
    const Color col = drawColor();
    Rect uv = sprite ? sprite->uvRect() : Rect{0.f, 0.f, 1.f, 1.f};

    if (preserveAspect && sprite && sprite->rect().height > 0.f &&
        (type == Type::Simple || type == Type::Filled)) {
        float spriteAspect = sprite->rect().width / sprite->rect().height;
        float rectAspect = r.width / r.height;
        // Shrinks one side and centres the result: a square sprite in 200 x 100 gets 100 x 100,
        // moved 50 along x.
        if (spriteAspect > rectAspect) {
            float h = r.width / spriteAspect;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        } else {
            float w = r.height * spriteAspect;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        }
    }

    const bool linearFill =
        type == Type::Filled && (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical);
    if (type == Type::Filled && _fillAmount <= 0.f) return;

    // A full radial fill needs no fan and goes on to the quads below.
    if (type == Type::Filled && !linearFill && _fillAmount < 1.f) {
        std::vector<Vector2> poly = RadialSector(fillMethod, fillOrigin, fillClockwise, _fillAmount);
        auto vert = [&](Vector2 p) {
            return UiVertex{{r.x + p.x * r.width, r.y + p.y * r.height},
                            col,
                            {uv.x + p.x * uv.width, uv.y + p.y * uv.height}};
        };
        uint32_t centre = mesh.AddVertex(vert(poly[0]));
        // Two neighbouring points form a triangle with the centre, so 5 points make 3 triangles.
        for (size_t i = 1; i + 1 < poly.size(); ++i) {
            uint32_t a = mesh.AddVertex(vert(poly[i]));
            uint32_t b = mesh.AddVertex(vert(poly[i + 1]));
            mesh.AddTriangle(centre, a, b);
        }
        return;
    }

    // The quads: one, or nine for a bordered sprite.
    std::vector<Quad> quads;
    // As used below, x is the left border, y the bottom, width the right and height the top, in
    // texture pixels.
    Rect border = sprite ? sprite->border() : Rect{};
    bool hasBorder = border.x > 0.f || border.y > 0.f || border.width > 0.f || border.height > 0.f;
    bool sliced = hasBorder && (type == Type::Sliced || type == Type::Tiled || linearFill);
    if (!sliced) {
        quads.push_back({r.xMin(), r.yMin(), r.xMax(), r.yMax(), uv.xMin(), uv.yMin(), uv.xMax(), uv.yMax()});
    } else {
        Canvas* c = canvas();
        float ref = c ? c->referencePixelsPerUnit : 100.f;
        // Texture pixels per canvas unit: with both pixel densities at 100 and a multiplier of 2,
        // a border of 20 draws 10 wide.
        float k =
            sprite->pixelsPerUnit() / ref * (pixelsPerUnitMultiplier > 0.f ? pixelsPerUnitMultiplier : 1.f);
        float l = border.x / k, b = border.y / k, rt = border.width / k, t = border.height / k;
        // Borders wider than the rectangle shrink together, so corners meet instead of overlapping.
        if (l + rt > r.width && l + rt > 0.f) {
            float f = r.width / (l + rt);
            l *= f;
            rt *= f;
        }
        if (b + t > r.height && b + t > 0.f) {
            float f = r.height / (b + t);
            b *= f;
            t *= f;
        }
        float tw = float(sprite->texture()->width()), th = float(sprite->texture()->height());
        float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rt, r.xMax()};
        float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
        // Taken from the unscaled borders, so shrunken corners still show their whole picture.
        float us[4] = {uv.xMin(), uv.xMin() + border.x / tw, uv.xMax() - border.width / tw, uv.xMax()};
        float vs[4] = {uv.yMin(), uv.yMin() + border.y / th, uv.yMax() - border.height / th, uv.yMax()};
        for (int iy = 0; iy < 3; ++iy)
            for (int ix = 0; ix < 3; ++ix) {
                if (ix == 1 && iy == 1 && !fillCenter) continue;
                // Drops empty cells, such as the middle column once shrunken borders meet.
                if (xs[ix + 1] - xs[ix] <= 0.f || ys[iy + 1] - ys[iy] <= 0.f) continue;
                quads.push_back(
                    {xs[ix], ys[iy], xs[ix + 1], ys[iy + 1], us[ix], vs[iy], us[ix + 1], vs[iy + 1]});
            }
    }

    float lo = -1e30f, hi = 1e30f;
    int axis = fillMethod == FillMethod::Vertical ? 1 : 0;
    if (linearFill && _fillAmount < 1.f) {
        float a0 = axis == 0 ? r.xMin() : r.yMin();
        float len = axis == 0 ? r.width : r.height;
        // Origin 0 fills from the left or the bottom; otherwise a bar 200 wide at 0.25 keeps 150
        // to 200.
        if (fillOrigin == 0) {
            lo = a0;
            hi = a0 + len * _fillAmount;
        } else {
            lo = a0 + len * (1.f - _fillAmount);
            hi = a0 + len;
        }
    }
    for (Quad q : quads) {
        if (linearFill && _fillAmount < 1.f && !ClipQuad(q, axis, lo, hi)) continue;
        mesh.AddRect(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, col);
    }
}
