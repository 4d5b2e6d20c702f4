/*
 * Turns a list of points into a band of triangles in pixel space. Draw projects the points, turns
 * distances along the line into fractions from 0 to 1, and uses those to look up width and colour.
 * Each kept point then gives four vertices across the band, which are adjusted at tight bends
 * before neighbouring points are joined and the caps added. The scratch vectors _px and _t run in
 * parallel, so an entry dropped from one must be dropped from the other.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Matrix4x4.h"
#include "platform/scene/SceneObject.h"

void LineRenderer::SetPositionCount(int count) {
    // Cast to size_t, a negative count would ask resize for an enormous size.
    if (count < 0) {
        Log::Warning("LineRenderer.positionCount: a negative count reads as 0");
        count = 0;
    }
    _positions.resize(size_t(count));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " is outside the " +
                   std::to_string(positionCount()) + " positions");
        return;
    }
    _positions[size_t(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer.GetPosition: index " + std::to_string(index) + " is out of range");
        return {};
    }
    return _positions[size_t(index)];
}

void LineRenderer::SetPositions(std::vector<Vector3> positions) {
    _positions = std::move(positions);
}

// Curve keys must be in ascending time order, as nothing sorts them here. With keys (0, 1) and
// (0.5, 3), t = 0.25 gives 1 + 2 * 0.25 / 0.5 = 2, before the multiplier. A negative result
// becomes 0.
float LineRenderer::WidthAt(float t) const {
    float w;
    if (widthCurve.empty()) {
        w = startWidth + (endWidth - startWidth) * Maths::Clamp01(t);
    } else if (t <= widthCurve.front().first) {
        w = widthCurve.front().second;
    } else if (t >= widthCurve.back().first) {
        w = widthCurve.back().second;
    } else {
        w = widthCurve.back().second;
        for (size_t i = 1; i < widthCurve.size(); ++i) {
            if (t < widthCurve[i].first) {
                auto [t0, w0] = widthCurve[i - 1];
                auto [t1, w1] = widthCurve[i];
                w = t1 > t0 ? w0 + (w1 - w0) * (t - t0) / (t1 - t0) : w1;
                break;
            }
        }
    }
    return std::max(0.f, w * widthMultiplier);
}

Bounds LineRenderer::bounds() const {
    if (_positions.empty()) return Bounds(transform()->position(), {});
    Matrix4x4 m = useWorldSpace ? Matrix4x4::identity() : Matrix4x4::LocalToWorld(transform());
    // The box starts at the first point, not at the origin, which may lie far from the line.
    Bounds b(m.MultiplyPoint3x4(_positions[0]), {});
    // The largest width anywhere on the line pads the box. The start and end widths count even
    // when a curve overrides them, so the box may be larger than needed.
    float widest = std::max({startWidth, endWidth, 0.f}) * std::fabs(widthMultiplier);
    for (auto& [t, w] : widthCurve) widest = std::max(widest, w * std::fabs(widthMultiplier));
    for (const Vector3& p : _positions) b.Encapsulate(m.MultiplyPoint3x4(p));
    b.Expand(widest);
    return b;
}

void LineRenderer::Draw(DrawContext& ctx) {
    if (_positions.size() < 2) return;
    Matrix4x4 toWorld = useWorldSpace ? Matrix4x4::identity() : Matrix4x4::LocalToWorld(transform());
    Matrix4x4 m = ctx.ObjectToPixel(toWorld);

    // Project and drop points that land on their predecessor.
    _px.clear();
    _t.clear();
    float total = 0.f;
    for (const Vector3& p : _positions) {
        Vector3 q = m.MultiplyPoint3x4(p);
        // One non-finite point would spread through the running length into every later fraction.
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
        if (!_px.empty()) {
            float d = Vector2::Distance(_px.back(), q);
            // Such a short step has no reliable direction. The distance is measured from the last
            // point kept, so a run of tiny steps still yields a point once it has moved far
            // enough.
            if (d < 0.05f) continue;
            total += d;
        }
        _px.push_back(q);
        _t.push_back(total);
    }
    // A loop whose last point repeats the first would otherwise get a closing segment of almost no
    // length.
    if (loop && _px.size() >= 3 && Vector2::Distance(_px.back(), _px.front()) < 0.05f) {
        _px.pop_back();
        _t.pop_back();
    }
    size_t n = _px.size();
    if (n < 2) return;
    // Two points cannot enclose anything, so a loop of two is drawn as an open line.
    bool closed = loop && n >= 3;
    if (closed) total += Vector2::Distance(_px.back(), _px.front());
    // Points 30 and 70 pixels apart get 0, 0.3 and 1. In a closed line the joining segment counts
    // too, so the last point stays below 1.
    for (float& t : _t) t = total > 0.f ? t / total : 0.f;

    Color tint = ResolvedColor("_Color");
    float ppu = ctx.pixelsPerUnit();
    BlendMode blend = activeMaterial().blend();

    DrawList& list = ctx.list();
    uint32_t base = list.BeginTriangles(nullptr, blend, this);
    // Four vertices per point, and six triangles or 18 indices per segment.
    list.ReserveMore(n * 4 + 64, n * 18 + 200);

    auto segDir = [&](size_t i) {  // direction from point i to the next
        size_t j = (i + 1) % n;
        return Vector2(_px[j] - _px[i]).normalized();
    };
    std::vector<float> halfWidth(n);
    // Half widths are in pixels: 0.2 units at 100 pixels per unit gives 10. The caps reuse them.
    for (size_t i = 0; i < n; ++i) halfWidth[i] = WidthAt(_t[i]) * ppu * 0.5f;

    for (size_t i = 0; i < n; ++i) {
        Vector2 p = _px[i];
        Vector2 dPrev, dNext;
        bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
        if (hasPrev) dPrev = segDir((i + n - 1) % n);
        if (hasNext) dNext = segDir(i);
        // An open end has one neighbour, so it borrows that segment's direction and is cut off
        // square.
        if (!hasPrev) dPrev = dNext;
        if (!hasNext) dNext = dPrev;
        Vector2 nPrev{-dPrev.y, dPrev.x}, nNext{-dNext.y, dNext.x};
        Vector2 miter = (nPrev + nNext).normalized();
        // The two normals cancel here, leaving no bisector to follow.
        if (miter.sqrMagnitude() < 0.5f) miter = nNext;  // a full turn back
        // Mitres longer than twice the half width are cut back (sharp corners would spike).
        float cosHalf = std::max(0.5f, Vector2::Dot(miter, nNext));
        float h = halfWidth[i];
        Color c = tint * Color::Lerp(startColor, endColor, _t[i]);
        // A half width of 0.2 keeps 40% of the alpha, while the geometry stays wide enough to draw
        // smoothly.
        if (h < 0.5f) c.a *= h * 2.f;  // thinner than a pixel: coverage into alpha
        Color32 solid = Color32::From(c), clear = solid;
        clear.a = 0;
        // The soft rim straddles the true edge: half width 3 is solid to 2.5 and clear at 3.5.
        // Dividing by cosHalf keeps the band's width through a corner; at a right angle 2.5
        // becomes about 3.5 along the mitre.
        float inner = std::max(0.f, h - 0.5f) / cosHalf, outer = (std::max(h, 0.5f) + 0.5f) / cosHalf;
        // On the inside of a bend the offset corners must not pass half way along either
        // neighbouring segment, or the band folds over itself and a translucent trail shows a
        // darker knot. Which side is inside: the one the direction turns towards.
        float lenPrev = hasPrev ? Vector2::Distance(_px[(i + n - 1) % n], p) : 1e9f;
        float lenNext = hasNext ? Vector2::Distance(_px[(i + 1) % n], p) : 1e9f;
        float along = std::max(std::fabs(Vector2::Dot(miter, dPrev)), std::fabs(Vector2::Dot(miter, dNext)));
        // At a right angle between 10-pixel segments, along is about 0.71 and room about 5.7. On a
        // straight run along is near 0, so no limit applies.
        float room = along > 1e-4f ? 0.4f * std::min(lenPrev, lenNext) / along : 1e9f;
        float turn = Vector2::Dot(dNext - dPrev, miter);  // > 0: the bend turns towards +miter
        float innerPlus = turn > 0.f ? std::min(inner, room) : inner,
              outerPlus = turn > 0.f ? std::min(outer, room) : outer;
        float innerMinus = turn < 0.f ? std::min(inner, room) : inner,
              outerMinus = turn < 0.f ? std::min(outer, room) : outer;
        DrawVertex* v = list.AppendVertices(4);
        // The order across the band, clear, solid, solid, clear, is what the crossing test and the
        // triangles below index by.
        v[0] = {p.x + miter.x * outerPlus, p.y + miter.y * outerPlus, clear};
        v[1] = {p.x + miter.x * innerPlus, p.y + miter.y * innerPlus, solid};
        v[2] = {p.x - miter.x * innerMinus, p.y - miter.y * innerMinus, solid};
        v[3] = {p.x - miter.x * outerMinus, p.y - miter.y * outerMinus, clear};
    }
    // Bends tighter than the half width still fold the inside edge over itself. Each point's
    // corners make a rung across the band; where two nearby rungs cross, they and the rungs
    // between end at the crossing on that side, so the band fans round the bend instead of
    // overlapping itself.
    DrawVertex* all = list.BatchVertices() + base;
    // Moving corners can create new crossings, so the test repeats, up to three times or until a
    // pass changes nothing.
    for (int pass = 0; pass < 3; ++pass) {
        bool changed = false;
        for (size_t i = 0; i + 1 < n; ++i)
            for (size_t j = i + 1; j < n && j <= i + 6; ++j) {
                DrawVertex *r0 = all + i * 4, *r1 = all + j * 4;
                Vector2 a0{r0[0].x, r0[0].y}, b0{r0[3].x, r0[3].y}, a1{r1[0].x, r1[0].y},
                    b1{r1[3].x, r1[3].y};
                Vector2 e0 = b0 - a0, e1 = b1 - a1;
                float den = Vector2::Cross(e0, e1);
                // Parallel rungs have no single crossing, and dividing by den would blow up.
                if (std::fabs(den) < 1e-6f) continue;
                float t = Vector2::Cross(a1 - a0, e1) / den, u = Vector2::Cross(a1 - a0, e0) / den;
                // The crossing must lie strictly inside both rungs; rungs that already share a
                // corner meet at an end.
                if (t <= 0.f || t >= 1.f || u <= 0.f || u >= 1.f) continue;
                Vector2 x = a0 + e0 * t;
                // t runs from the plus edge to the minus edge, so t = 0.2 folds on the plus side.
                int side = t < 0.5f ? 0 : 2;  // the plus corners (0, 1) or the minus ones (2, 3)
                for (size_t m = i; m <= j; ++m)
                    for (int k = side; k < side + 2; ++k) {
                        all[m * 4 + size_t(k)].x = x.x;
                        all[m * 4 + size_t(k)].y = x.y;
                    }
                changed = true;
            }
        if (!changed) break;
    }
    // A closed line has one segment more, and the modulo leads it back to point 0.
    size_t segments = closed ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        uint32_t a = base + uint32_t(s) * 4, b = base + uint32_t((s + 1) % n) * 4;
        // Three strips per segment: rim, solid core, rim. From base 0, the first strip is (0, 4,
        // 5) and (0, 5, 1).
        for (uint32_t k = 0; k < 3; ++k) {
            list.PushTriangle(a + k, b + k, b + k + 1);
            list.PushTriangle(a + k, b + k + 1, a + k + 1);
        }
    }
    if (closed || numCapVertices <= 0) return;

    // Round caps: half discs beyond each end, with the same soft rim.
    auto cap = [&](size_t i, Vector2 outward) {
        Vector2 p = _px[i];
        float h = halfWidth[i];
        Color c = tint * Color::Lerp(startColor, endColor, _t[i]);
        if (h < 0.5f) c.a *= h * 2.f;
        Color32 solid = Color32::From(c), clear = solid;
        clear.a = 0;
        float inner = std::max(0.f, h - 0.5f), outer = std::max(h, 0.5f) + 0.5f;
        // Wider lines get more steps: half width 10 gives 6, and from 40 up it stays at 24.
        int steps = std::clamp(int(h * 0.6f), 4, 24);
        Vector2 nrm{-outward.y, outward.x};
        // Triangle indices count from the batch's first vertex, not from the start of the list.
        uint32_t center = uint32_t(list.vertices().size() - list.commands().back().firstVertex);
        list.PushVertex(p.x, p.y, solid);
        for (int k = 0; k <= steps; ++k) {
            float a = Maths::PI * float(k) / float(steps);
            // The sweep goes from one side of the line through outward to the other side.
            Vector2 dir = nrm * std::cos(a) + outward * std::sin(a);
            list.PushVertex(p.x + dir.x * inner, p.y + dir.y * inner, solid);
            list.PushVertex(p.x + dir.x * outer, p.y + dir.y * outer, clear);
        }
        for (int k = 0; k < steps; ++k) {
            // Rim vertices follow the centre in inner, outer pairs: with center 100, k = 1 gives
            // i0 = 103 and i1 = 105.
            uint32_t i0 = center + 1 + uint32_t(k) * 2, i1 = i0 + 2;
            list.PushTriangle(center, i0, i1);
            list.PushTriangle(i0, i0 + 1, i1 + 1);
            list.PushTriangle(i0, i1 + 1, i1);
        }
    };
    // Outward points from the neighbour to the end. Kept neighbours are at least 0.05 pixels
    // apart, so the direction is defined.
    cap(0, Vector2(_px[0] - _px[1]).normalized());
    cap(n - 1, Vector2(_px[n - 1] - _px[n - 2]).normalized());
}
