/*
 * Fills triangles and closed outlines with solid or interpolated colours in a caller-supplied
 * pixel buffer, within the current clip. Triangles are first checked and sorted by height, then
 * sent down the cheapest path that suits their colours and blend mode; WalkRows turns each into
 * row spans, which the path writes. Outlines skip triangles: their edges go into a table that is
 * swept row by row, using scratch vectors kept in the object between calls. Both routes pick
 * pixels by the same centre rule, and the clip they read is the one from the last SetClip.
 */
#include "platform/render/Rasterizer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RasterSpan.h"

using namespace RasterSpan;

Rasterizer::Rasterizer(uint32_t* pixels, int width, int height, int pitchInPixels)
    : _pixels(pixels), _width(width), _height(height), _pitch(pitchInPixels) {
    // Needs _width and _height, which the initialiser list has already set.
    SetClip(nullptr);
}

void Rasterizer::SetClip(const RectInt* clip) {
    RectInt full{0, 0, _width, _height};
    RectInt r = clip ? clip->Intersect(full) : full;
    _cx0 = r.x;
    _cy0 = r.y;
    _cx1 = r.x + r.width;
    _cy1 = r.y + r.height;
}

// Overwrites without blending, so the colour's alpha lands in the buffer as it is. Bounded by the
// clip as well as by `area`.
void Rasterizer::Clear(RectInt area, Color32 color) {
    RectInt r = area.Intersect({_cx0, _cy0, _cx1 - _cx0, _cy1 - _cy0});
    uint32_t packed = Pack(color);
    for (int y = r.y; y < r.yMax(); ++y)
        std::fill_n(_pixels + size_t(y) * size_t(_pitch) + r.x, r.width, packed);
}

void Rasterizer::DrawTriangles(const DrawVertex* v, const uint32_t* idx, size_t count, BlendMode blend) {
    // An incomplete triple at the end is ignored: 7 indices draw two triangles.
    for (size_t i = 0; i + 2 < count; i += 3) FillTriangle(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]], blend);
}

void Rasterizer::FillTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                              BlendMode blend) {
    // NaN would defeat the ordering below, and neither NaN nor infinity can be relied on in the
    // edge arithmetic.
    if (!Finite(a) || !Finite(b) || !Finite(c)) return;
    const DrawVertex *p0 = &a, *p1 = &b, *p2 = &c;
    // Three compare-and-swaps sort the pointers by y, as WalkRows requires. The colour planes
    // further down keep using a, b and c unsorted.
    if (p1->y < p0->y) std::swap(p0, p1);
    if (p2->y < p1->y) std::swap(p1, p2);
    if (p1->y < p0->y) std::swap(p0, p1);
    // Twice the signed area; only its size matters, so both windings are filled. The negated test
    // also rejects NaN from overflowing products, and the height test keeps WalkRows from dividing
    // by zero.
    float area2 = (p1->x - p0->x) * (p2->y - p0->y) - (p2->x - p0->x) * (p1->y - p0->y);
    if (!(std::fabs(area2) > 1e-9f) || p2->y <= p0->y) return;

    bool flat = a.color == b.color && a.color == c.color;
    if (flat) {
        Color32 col = a.color;
        // Opaque mode still has to store a pixel with alpha 0; the other modes would change
        // nothing.
        if (col.a == 0 && blend != BlendMode::Opaque) return;
        uint32_t r = col.r, g = col.g, bl = col.b, al = col.a;
        if (blend == BlendMode::Opaque || (blend == BlendMode::Alpha && al == 255)) {
            uint32_t packed = (blend == BlendMode::Opaque ? al : 255u) << 24 | r << 16 | g << 8 | bl;
            WalkRows(p0, p1, p2, _cx0, _cy0, _cx1, _cy1, [&](int y, int xs, int xe, float) {
                std::fill(_pixels + size_t(y) * size_t(_pitch) + xs,
                          _pixels + size_t(y) * size_t(_pitch) + xe, packed);
            });
        } else if (blend == BlendMode::Alpha) {
            WalkRows(p0, p1, p2, _cx0, _cy0, _cx1, _cy1, [&](int y, int xs, int xe, float) {
                // A step of 0 makes the ramp a constant alpha: 128 << 16 shifts back to 128 at
                // each pixel.
                BlendRamp(_pixels + size_t(y) * size_t(_pitch) + xs, xe - xs, r, g, bl, int32_t(al << 16), 0);
            });
        } else {
            WalkRows(p0, p1, p2, _cx0, _cy0, _cx1, _cy1, [&](int y, int xs, int xe, float) {
                uint32_t* row = _pixels + size_t(y) * size_t(_pitch);
                for (int x = xs; x < xe; ++x) row[x] = BlendAdd(row[x], r, g, bl, al);
            });
        }
        return;
    }

    // Vertex colours: each channel is a plane over the triangle, stepped in 16.16 fixed point.
    float dx1 = b.x - a.x, dy1 = b.y - a.y, dx2 = c.x - a.x, dy2 = c.y - a.y;
    // Same size as area2 but from the unsorted vertices, so the sign may differ and the rounding
    // too; hence a second check before dividing.
    float det = dx1 * dy2 - dx2 * dy1;
    if (!(std::fabs(det) > 1e-9f)) return;
    float inv = 1.f / det;
    // Solves for the change of a value per pixel in x and y from its three corner values. With a =
    // (0,0), b = (10,0), c = (0,10) and values 0, 100, 50, det is 100, ddx = 100 * 10 / 100 = 10
    // and ddy = 50 * 10 / 100 = 5.
    auto plane = [&](float v0, float v1, float v2, float& ddx, float& ddy) {
        float d1 = v1 - v0, d2 = v2 - v0;
        ddx = (d1 * dy2 - d2 * dy1) * inv;
        ddy = (d2 * dx1 - d1 * dx2) * inv;
    };
    bool sameRgb = a.color.r == b.color.r && a.color.r == c.color.r && a.color.g == b.color.g &&
                   a.color.g == c.color.g && a.color.b == b.color.b && a.color.b == c.color.b;
    if (sameRgb && blend == BlendMode::Alpha) {
        // Soft rims and faded strokes: one colour, only the alpha changes.
        float ax, ay;
        plane(float(a.color.a), float(b.color.a), float(c.color.a), ax, ay);
        int64_t step = FixedStep(ax);
        uint32_t r = a.color.r, g = a.color.g, bl = a.color.b;
        uint32_t rb = (r << 16) | bl, ag = (255u << 16) | g;
        WalkRows(p0, p1, p2, _cx0, _cy0, _cx1, _cy1, [&](int y, int xs, int xe, float yc) {
            uint32_t* row = _pixels + size_t(y) * size_t(_pitch);
            // Evaluated afresh at the centre of each row's first pixel, so rounding errors don't
            // build up from row to row.
            float v = float(a.color.a) + ax * (float(xs) + 0.5f - a.x) + ay * (yc - a.y);
            int64_t acc = FixedChannel(v);
            if (StaysInByte(acc, step, xe - xs)) {
                // Alpha 0 and 255 blend to the exact results too: no branches needed.
                BlendRamp(row + xs, xe - xs, r, g, bl, int32_t(acc), int32_t(step));
                return;
            }
            // The sum itself is never clamped, only the value read from it, so a ramp that starts
            // out of range comes back in at the right pixel.
            for (int x = xs; x < xe; ++x, acc += step) {
                uint32_t al = ChannelOf(acc);
                if (al == 0) continue;
                row[x] = al >= 255 ? (0xFF000000u | r << 16 | g << 8 | bl)
                                   : BlendOver(row[x], rb * al, ag * al, 255 - al);
            }
        });
        return;
    }
    float ch0[4] = {float(a.color.r), float(a.color.g), float(a.color.b), float(a.color.a)};
    float ch1[4] = {float(b.color.r), float(b.color.g), float(b.color.b), float(b.color.a)};
    float ch2[4] = {float(c.color.r), float(c.color.g), float(c.color.b), float(c.color.a)};
    float ddx[4], ddy[4];
    for (int k = 0; k < 4; ++k) plane(ch0[k], ch1[k], ch2[k], ddx[k], ddy[k]);
    int64_t stepX[4];
    for (int k = 0; k < 4; ++k) stepX[k] = FixedStep(ddx[k]);
    // With all alphas at 255, Opaque and Alpha store the same pixel. Opaque with a lower alpha
    // must take the general path, which keeps that alpha.
    const bool opaque =
        blend != BlendMode::Additive && a.color.a == 255 && b.color.a == 255 && c.color.a == 255;
    WalkRows(p0, p1, p2, _cx0, _cy0, _cx1, _cy1, [&](int y, int xs, int xe, float yc) {
        uint32_t* row = _pixels + size_t(y) * size_t(_pitch);
        float fx = float(xs) + 0.5f - a.x, fy = yc - a.y;
        int64_t acc[4];
        bool inByte = true;
        for (int k = 0; k < 4; ++k) {
            float v = ch0[k] + ddx[k] * fx + ddy[k] * fy;
            acc[k] = FixedChannel(v);
            inByte = inByte && StaysInByte(acc[k], stepX[k], xe - xs);
        }
        // Opaque gradients (the sky behind the board): no blending, no clamping.
        if (inByte && opaque) {
            // Each whole part is known to fit 8 bits, so no channel can spill into its neighbour
            // when packed.
            int64_t r = acc[0], g = acc[1], bl = acc[2];
            for (int x = xs; x < xe; ++x, r += stepX[0], g += stepX[1], bl += stepX[2])
                row[x] =
                    0xFF000000u | (uint32_t(r) >> 16) << 16 | (uint32_t(g) >> 16) << 8 | uint32_t(bl) >> 16;
            return;
        }
        for (int x = xs; x < xe; ++x) {
            uint32_t r = ChannelOf(acc[0]);
            uint32_t g = ChannelOf(acc[1]);
            uint32_t bl = ChannelOf(acc[2]);
            uint32_t al = ChannelOf(acc[3]);
            PutPixel(row + x, r, g, bl, al, blend);
            for (int k = 0; k < 4; ++k) acc[k] += stepX[k];
        }
    });
}

// Edges are collected and checked before any pixel is written, so a false return leaves the buffer
// untouched. True also covers the cases with nothing to draw.
bool Rasterizer::FillOutline(const DrawVertex* v, const uint32_t* pairs, size_t edgeCount, Color32 color,
                             BlendMode blend) {
    if (color.a == 0 && blend != BlendMode::Opaque) return true;
    _edges.clear();
    // Starts as an inverted range, so the first kept edge sets both ends.
    int firstRow = _cy1, lastRow = _cy0;
    for (size_t i = 0; i < edgeCount; ++i) {
        const DrawVertex &p = v[pairs[i * 2]], &q = v[pairs[i * 2 + 1]];
        if (!Finite(p) || !Finite(q)) return false;
        // A horizontal edge crosses no row centre, and its slope would divide by zero.
        if (p.y == q.y) continue;
        const DrawVertex &top = p.y < q.y ? p : q, &bottom = p.y < q.y ? q : p;
        // Clamping first keeps the int conversion in range. An edge owns the rows whose centres
        // lie from its top up to, but not including, its bottom: y 1.2 to 3.5 gives rows 1 and 2.
        float yt = std::max(top.y, float(_cy0) - 1.f), yb = std::min(bottom.y, float(_cy1) + 1.f);
        int r0 = std::max(_cy0, CeilInt(yt - 0.5f)), r1 = std::min(_cy1, CeilInt(yb - 0.5f));
        if (r0 >= r1) continue;
        // Keeps the unclamped top, so x is still measured along the true line when the edge starts
        // above the clip.
        _edges.push_back({top.x, top.y, (bottom.x - top.x) / (bottom.y - top.y), r0, r1, q.y > p.y ? 1 : -1});
        firstRow = std::min(firstRow, r0);
        lastRow = std::max(lastRow, r1);
    }
    if (_edges.empty()) return true;
    // Ordering by first row lets the sweep take in new edges with a single forward index.
    std::sort(_edges.begin(), _edges.end(),
              [](const OutlineEdge& a, const OutlineEdge& b) { return a.rowStart < b.rowStart; });

    uint32_t r = color.r, g = color.g, b = color.b, a = color.a;
    bool solid = blend == BlendMode::Opaque || (blend == BlendMode::Alpha && a == 255);
    uint32_t packed = (blend == BlendMode::Opaque ? a : 255u) << 24 | r << 16 | g << 8 | b;
    float lo = float(_cx0) - 1.f, hi = float(_cx1) + 1.f;

    // Holds pointers into _edges, which must not grow or be reordered from here on.
    _active.clear();
    size_t next = 0;
    for (int y = firstRow; y < lastRow; ++y) {
        while (next < _edges.size() && _edges[next].rowStart <= y) _active.push_back(&_edges[next++]);
        _active.erase(std::remove_if(_active.begin(), _active.end(),
                                     [y](const OutlineEdge* e) { return e->rowEnd <= y; }),
                      _active.end());
        // A gap between separate shapes; edges further down may still begin.
        if (_active.empty()) continue;
        float yc = float(y) + 0.5f;
        _crossings.clear();
        for (const OutlineEdge* e : _active)
            _crossings.push_back({e->xTop + (yc - e->yTop) * e->dxdy, e->dir});
        // Few crossings per row: insertion sort.
        for (size_t i = 1; i < _crossings.size(); ++i) {
            Crossing c = _crossings[i];
            size_t j = i;
            // The strict comparison leaves crossings at equal x in their existing order.
            while (j > 0 && _crossings[j - 1].x > c.x) {
                _crossings[j] = _crossings[j - 1];
                --j;
            }
            _crossings[j] = c;
        }
        uint32_t* row = _pixels + size_t(y) * size_t(_pitch);
        int winding = 0;
        float start = 0.f;
        for (const Crossing& c : _crossings) {
            int before = winding;
            winding += c.dir;
            // A span opens when the winding leaves zero and closes when it returns. Directions +1,
            // +1, -1, -1 at x = 2, 4, 6, 8 give one span from 2 to 8, so overlapping parts are
            // blended once.
            if (before == 0 && winding != 0) {
                start = c.x;
            } else if (before != 0 && winding == 0) {
                // Clamped before the int conversion, then rounded by pixel centre: 2.5 to 5.5
                // covers pixels 2, 3 and 4.
                int xs = std::max(_cx0, CeilInt(std::clamp(start, lo, hi) - 0.5f));
                int xe = std::min(_cx1, CeilInt(std::clamp(c.x, lo, hi) - 0.5f));
                if (xs >= xe) continue;
                if (solid)
                    std::fill(row + xs, row + xe, packed);
                else if (blend == BlendMode::Alpha)
                    BlendRamp(row + xs, xe - xs, r, g, b, int32_t(a << 16), 0);
                else
                    for (int x = xs; x < xe; ++x) row[x] = BlendAdd(row[x], r, g, b, a);
            }
        }
    }
    return true;
}
