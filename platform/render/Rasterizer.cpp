#include "platform/render/Rasterizer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Texture.h"

namespace {

// ceil for values already clamped to a sane range (avoids a libm call per row).
inline int CeilInt(float v) {
    int i = int(v);
    return v > float(i) ? i + 1 : i;
}

// dst = src * a + dst * (1 - a) on all four channels, alpha as src_a + dst_a * (1 - a).
// sRB / sAG are the source's (R, B) and (255, G) lanes pre-multiplied by a.
inline uint32_t BlendOver(uint32_t d, uint32_t sRB, uint32_t sAG, uint32_t inv) {
    uint32_t rb = (d & 0x00FF00FFu) * inv + sRB + 0x00800080u;
    uint32_t ag = ((d >> 8) & 0x00FF00FFu) * inv + sAG + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ag = ((ag + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    return rb | (ag << 8);
}

inline uint32_t BlendAdd(uint32_t d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    uint32_t dr = std::min(255u, ((d >> 16) & 0xFF) + (r * a + 127) / 255);
    uint32_t dg = std::min(255u, ((d >> 8) & 0xFF) + (g * a + 127) / 255);
    uint32_t db = std::min(255u, (d & 0xFF) + (b * a + 127) / 255);
    return (d & 0xFF000000u) | dr << 16 | dg << 8 | db;
}

inline void PutPixel(uint32_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t a, BlendMode blend) {
    if (blend == BlendMode::Opaque || a >= 255) {
        if (blend == BlendMode::Additive) {
            *p = BlendAdd(*p, r, g, b, a);
            return;
        }
        *p = 0xFF000000u | r << 16 | g << 8 | b;
        if (blend == BlendMode::Opaque) *p = a << 24 | r << 16 | g << 8 | b;
        return;
    }
    if (a == 0) return;
    if (blend == BlendMode::Additive) {
        *p = BlendAdd(*p, r, g, b, a);
        return;
    }
    *p = BlendOver(*p, ((r << 16) | b) * a, ((255u << 16) | g) * a, 255 - a);
}

// Walks the rows of a triangle (vertices sorted by y) and calls span(y, xs, xe) for each.
template <class Span>
inline void WalkRows(const DrawVertex* p0, const DrawVertex* p1, const DrawVertex* p2, int cx0, int cy0,
                     int cx1, int cy1, Span&& span) {
    float y0 = std::max(p0->y, float(cy0) - 1.f), y2 = std::min(p2->y, float(cy1) + 1.f);
    int yStart = std::max(cy0, CeilInt(y0 - 0.5f)), yEnd = std::min(cy1, CeilInt(y2 - 0.5f));
    if (yStart >= yEnd) return;
    float inv02 = (p2->x - p0->x) / (p2->y - p0->y);
    float inv01 = p1->y > p0->y ? (p1->x - p0->x) / (p1->y - p0->y) : 0.f;
    float inv12 = p2->y > p1->y ? (p2->x - p1->x) / (p2->y - p1->y) : 0.f;
    float lo = float(cx0) - 1.f, hi = float(cx1) + 1.f;
    for (int y = yStart; y < yEnd; ++y) {
        float yc = float(y) + 0.5f;
        float xa = p0->x + (yc - p0->y) * inv02;
        float xb = yc < p1->y ? p0->x + (yc - p0->y) * inv01 : p1->x + (yc - p1->y) * inv12;
        float xl = std::min(xa, xb), xr = std::max(xa, xb);
        xl = std::clamp(xl, lo, hi);
        xr = std::clamp(xr, lo, hi);
        int xs = std::max(cx0, CeilInt(xl - 0.5f)), xe = std::min(cx1, CeilInt(xr - 0.5f));
        if (xs < xe) span(y, xs, xe, yc);
    }
}

inline bool Finite(const DrawVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Channel values and per-pixel steps in 16.16 fixed point, 64 bits wide. A sliver triangle has
// a huge gradient; past one full channel per pixel every step saturates anyway, so the step is
// capped there and a long row cannot overflow the sum. NaN counts as zero.
inline int64_t FixedStep(float perPixel) {
    if (!(perPixel == perPixel)) return 0;
    return int64_t(std::clamp(perPixel, -256.f, 256.f) * 65536.f);
}
inline int64_t FixedChannel(float v) {
    if (!(v == v)) return 32768;
    return int64_t(std::clamp(v, 0.f, 255.f) * 65536.f) + 32768;
}
inline uint32_t ChannelOf(int64_t acc) {
    return uint32_t(std::clamp<int64_t>(acc, 0, 255 << 16) >> 16);
}
// Texel column or row for a texture coordinate, clamped before the conversion (a sliver's
// coordinates run far past the texture).
inline int TexelIndex(float t, int size) {
    float f = t * float(size);
    if (!(f >= 0.f)) return 0;
    if (f >= float(size - 1)) return size - 1;
    return int(f);
}

}  // namespace

Rasterizer::Rasterizer(uint32_t* pixels, int width, int height, int pitchInPixels)
    : _pixels(pixels), _width(width), _height(height), _pitch(pitchInPixels) {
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

void Rasterizer::Clear(RectInt area, Color32 color) {
    RectInt r = area.Intersect({_cx0, _cy0, _cx1 - _cx0, _cy1 - _cy0});
    uint32_t packed = Pack(color);
    for (int y = r.y; y < r.yMax(); ++y)
        std::fill_n(_pixels + size_t(y) * size_t(_pitch) + r.x, r.width, packed);
}

void Rasterizer::DrawTriangles(const DrawVertex* v, const uint32_t* idx, size_t count, BlendMode blend) {
    for (size_t i = 0; i + 2 < count; i += 3) FillTriangle(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]], blend);
}

void Rasterizer::FillTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                              BlendMode blend) {
    if (!Finite(a) || !Finite(b) || !Finite(c)) return;
    const DrawVertex *p0 = &a, *p1 = &b, *p2 = &c;
    if (p1->y < p0->y) std::swap(p0, p1);
    if (p2->y < p1->y) std::swap(p1, p2);
    if (p1->y < p0->y) std::swap(p0, p1);
    float area2 = (p1->x - p0->x) * (p2->y - p0->y) - (p2->x - p0->x) * (p1->y - p0->y);
    if (!(std::fabs(area2) > 1e-9f) || p2->y <= p0->y) return;

    bool flat = a.color == b.color && a.color == c.color;
    if (flat) {
        Color32 col = a.color;
        if (col.a == 0 && blend != BlendMode::Opaque) return;
        uint32_t r = col.r, g = col.g, bl = col.b, al = col.a;
        if (blend == BlendMode::Opaque || (blend == BlendMode::Alpha && al == 255)) {
            uint32_t packed = (blend == BlendMode::Opaque ? al : 255u) << 24 | r << 16 | g << 8 | bl;
            WalkRows(p0, p1, p2, _cx0, _cy0, _cx1, _cy1, [&](int y, int xs, int xe, float) {
                std::fill(_pixels + size_t(y) * size_t(_pitch) + xs,
                          _pixels + size_t(y) * size_t(_pitch) + xe, packed);
            });
        } else if (blend == BlendMode::Alpha) {
            uint32_t sRB = ((r << 16) | bl) * al, sAG = ((255u << 16) | g) * al, inv = 255 - al;
            WalkRows(p0, p1, p2, _cx0, _cy0, _cx1, _cy1, [&](int y, int xs, int xe, float) {
                uint32_t* row = _pixels + size_t(y) * size_t(_pitch);
                for (int x = xs; x < xe; ++x) row[x] = BlendOver(row[x], sRB, sAG, inv);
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
    float det = dx1 * dy2 - dx2 * dy1;
    if (!(std::fabs(det) > 1e-9f)) return;
    float inv = 1.f / det;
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
            float v = float(a.color.a) + ax * (float(xs) + 0.5f - a.x) + ay * (yc - a.y);
            int64_t acc = FixedChannel(v);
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
    WalkRows(p0, p1, p2, _cx0, _cy0, _cx1, _cy1, [&](int y, int xs, int xe, float yc) {
        uint32_t* row = _pixels + size_t(y) * size_t(_pitch);
        float fx = float(xs) + 0.5f - a.x, fy = yc - a.y;
        int64_t acc[4];
        for (int k = 0; k < 4; ++k) {
            float v = ch0[k] + ddx[k] * fx + ddy[k] * fy;
            acc[k] = FixedChannel(v);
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

void Rasterizer::DrawTexturedTriangles(const DrawVertex* v, const uint32_t* idx, size_t count,
                                       const Texture& tex, BlendMode blend) {
    for (size_t i = 0; i + 2 < count; i += 3)
        TexturedTriangle(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]], tex, blend);
}

bool Rasterizer::FillOutline(const DrawVertex* v, const uint32_t* pairs, size_t edgeCount, Color32 color,
                             BlendMode blend) {
    if (color.a == 0 && blend != BlendMode::Opaque) return true;
    _edges.clear();
    int firstRow = _cy1, lastRow = _cy0;
    for (size_t i = 0; i < edgeCount; ++i) {
        const DrawVertex &p = v[pairs[i * 2]], &q = v[pairs[i * 2 + 1]];
        if (!Finite(p) || !Finite(q)) return false;
        if (p.y == q.y) continue;
        const DrawVertex &top = p.y < q.y ? p : q, &bottom = p.y < q.y ? q : p;
        float yt = std::max(top.y, float(_cy0) - 1.f), yb = std::min(bottom.y, float(_cy1) + 1.f);
        int r0 = std::max(_cy0, CeilInt(yt - 0.5f)), r1 = std::min(_cy1, CeilInt(yb - 0.5f));
        if (r0 >= r1) continue;
        _edges.push_back({top.x, top.y, (bottom.x - top.x) / (bottom.y - top.y), r0, r1, q.y > p.y ? 1 : -1});
        firstRow = std::min(firstRow, r0);
        lastRow = std::max(lastRow, r1);
    }
    if (_edges.empty()) return true;
    std::sort(_edges.begin(), _edges.end(),
              [](const OutlineEdge& a, const OutlineEdge& b) { return a.rowStart < b.rowStart; });

    uint32_t r = color.r, g = color.g, b = color.b, a = color.a;
    bool solid = blend == BlendMode::Opaque || (blend == BlendMode::Alpha && a == 255);
    uint32_t packed = (blend == BlendMode::Opaque ? a : 255u) << 24 | r << 16 | g << 8 | b;
    uint32_t sRB = ((r << 16) | b) * a, sAG = ((255u << 16) | g) * a, inv = 255 - a;
    float lo = float(_cx0) - 1.f, hi = float(_cx1) + 1.f;

    _active.clear();
    size_t next = 0;
    for (int y = firstRow; y < lastRow; ++y) {
        while (next < _edges.size() && _edges[next].rowStart <= y) _active.push_back(&_edges[next++]);
        _active.erase(std::remove_if(_active.begin(), _active.end(),
                                     [y](const OutlineEdge* e) { return e->rowEnd <= y; }),
                      _active.end());
        if (_active.empty()) continue;
        float yc = float(y) + 0.5f;
        _crossings.clear();
        for (const OutlineEdge* e : _active)
            _crossings.push_back({e->xTop + (yc - e->yTop) * e->dxdy, e->dir});
        // Few crossings per row: insertion sort.
        for (size_t i = 1; i < _crossings.size(); ++i) {
            Crossing c = _crossings[i];
            size_t j = i;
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
            if (before == 0 && winding != 0) {
                start = c.x;
            } else if (before != 0 && winding == 0) {
                int xs = std::max(_cx0, CeilInt(std::clamp(start, lo, hi) - 0.5f));
                int xe = std::min(_cx1, CeilInt(std::clamp(c.x, lo, hi) - 0.5f));
                if (xs >= xe) continue;
                if (solid)
                    std::fill(row + xs, row + xe, packed);
                else if (blend == BlendMode::Alpha)
                    for (int x = xs; x < xe; ++x) row[x] = BlendOver(row[x], sRB, sAG, inv);
                else
                    for (int x = xs; x < xe; ++x) row[x] = BlendAdd(row[x], r, g, b, a);
            }
        }
    }
    return true;
}

void Rasterizer::TexturedTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                                  const Texture& tex, BlendMode blend) {
    if (!Finite(a) || !Finite(b) || !Finite(c)) return;
    const DrawVertex *p0 = &a, *p1 = &b, *p2 = &c;
    if (p1->y < p0->y) std::swap(p0, p1);
    if (p2->y < p1->y) std::swap(p1, p2);
    if (p1->y < p0->y) std::swap(p0, p1);
    float dx1 = b.x - a.x, dy1 = b.y - a.y, dx2 = c.x - a.x, dy2 = c.y - a.y;
    float det = dx1 * dy2 - dx2 * dy1;
    if (!(std::fabs(det) > 1e-9f) || p2->y <= p0->y) return;
    float inv = 1.f / det;
    // Attributes: u, v, r, g, b, a as planes.
    float at0[6] = {a.u, a.v, float(a.color.r), float(a.color.g), float(a.color.b), float(a.color.a)};
    float at1[6] = {b.u, b.v, float(b.color.r), float(b.color.g), float(b.color.b), float(b.color.a)};
    float at2[6] = {c.u, c.v, float(c.color.r), float(c.color.g), float(c.color.b), float(c.color.a)};
    float ddx[6], ddy[6];
    for (int k = 0; k < 6; ++k) {
        float d1 = at1[k] - at0[k], d2 = at2[k] - at0[k];
        ddx[k] = (d1 * dy2 - d2 * dy1) * inv;
        ddy[k] = (d2 * dx1 - d1 * dx2) * inv;
    }
    int tw = tex.width(), th = tex.height();
    const std::vector<Color32>& texels = tex.pixels();
    bool repeat = tex.wrapMode == TextureWrapMode::Repeat;
    WalkRows(p0, p1, p2, _cx0, _cy0, _cx1, _cy1, [&](int y, int xs, int xe, float yc) {
        uint32_t* row = _pixels + size_t(y) * size_t(_pitch);
        for (int x = xs; x < xe; ++x) {
            float fx = float(x) + 0.5f - a.x, fy = yc - a.y;
            float at[6];
            for (int k = 0; k < 6; ++k) at[k] = at0[k] + ddx[k] * fx + ddy[k] * fy;
            float u = at[0], v = at[1];
            if (repeat) {
                u -= std::floor(u);
                v -= std::floor(v);
            }
            int tx = TexelIndex(u, tw), ty = TexelIndex(v, th);
            Color32 t = texels[size_t(ty) * size_t(tw) + size_t(tx)];
            auto mod = [](float vc, uint8_t tc) {
                return uint32_t(std::clamp(vc, 0.f, 255.f) * float(tc) / 255.f + 0.5f);
            };
            PutPixel(row + x, mod(at[2], t.r), mod(at[3], t.g), mod(at[4], t.b), mod(at[5], t.a), blend);
        }
    });
}
