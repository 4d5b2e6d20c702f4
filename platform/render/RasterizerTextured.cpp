// The rasteriser's textured paths: sprites, UI panels and lines of text.
#include <cstring>

#include "platform/render/RasterSpan.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/Texture.h"

using namespace RasterSpan;

namespace {

// A texel as one word: the bytes of a Color32, r | g << 8 | b << 16 | a << 24.
inline uint32_t Word(const Color32* p) {
    uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// p * (256 - f) + q * f, over 256, on the (r, b) and (g, a) lanes at once.
inline uint32_t Mix(uint32_t p, uint32_t q, uint32_t f) {
    // The weights add up to 256, so a lane peaks at 255 * 256 = 65280, fits its 16 bits and cannot
    // carry into the lane above. Mixing two equal words gives the same word back.
    uint32_t rb = ((p & 0x00FF00FFu) * (256u - f) + (q & 0x00FF00FFu) * f) >> 8;
    uint32_t ga = (((p >> 8) & 0x00FF00FFu) * (256u - f) + ((q >> 8) & 0x00FF00FFu) * f) >> 8;
    return (rb & 0x00FF00FFu) | ((ga & 0x00FF00FFu) << 8);
}

// The whole part of a 16.16 coordinate, kept in int range (with room for the neighbour's + 1).
inline int Whole(int64_t fixed) {
    // The shift rounds down, also below zero: -0.25 is -16384 and gives -1, so the fraction taken
    // beside it counts upward from there.
    return int(std::clamp<int64_t>(fixed >> 16, -(int64_t(1) << 30), int64_t(1) << 30));
}

// Fetches texels at 16.16 fixed-point texel coordinates (v from the top row).
struct Sampler {
    const Color32* texels;
    int width, height;
    bool repeat, smooth;

    // Needs n > 0. With n = 4, repeat turns i = -1 into -1 % 4 = -1 and then 3; without repeat it
    // becomes the edge texel 0.
    int Wrap(int i, int n) const {
        if (!repeat) return std::clamp(i, 0, n - 1);
        i %= n;
        return i < 0 ? i + n : i;
    }
    uint32_t At(int64_t u, int64_t v) const {
        if (!smooth)
            return Word(texels + size_t(Wrap(Whole(v), height)) * size_t(width) + Wrap(Whole(u), width));
        // Texel centres sit at +0.5.
        u -= 32768;
        v -= 32768;
        int x0 = Whole(u), y0 = Whole(v);
        // Eight bits of the fraction serve as weights. For u = 1.25 texels the shifted value is
        // 0.75, so x0 = 0 and fx = 192: texel 0 counts 64/256 and texel 1 counts 192/256.
        uint32_t fx = uint32_t(u >> 8) & 0xFFu, fy = uint32_t(v >> 8) & 0xFFu;
        int xa = Wrap(x0, width), xb = Wrap(x0 + 1, width);
        const Color32* r0 = texels + size_t(Wrap(y0, height)) * size_t(width);
        const Color32* r1 = texels + size_t(Wrap(y0 + 1, height)) * size_t(width);
        return Mix(Mix(Word(r0 + xa), Word(r0 + xb), fx), Mix(Word(r1 + xa), Word(r1 + xb), fx), fy);
    }
};

// Texture coordinates and their steps in 16.16, cut to a range no real triangle leaves (a
// sliver's run far off) so no sum overflows; NaN counts as zero.
inline int64_t Fixed(double v) {
    if (!(v == v)) return 0;
    // 1e9 texels is about 6.6e13 in 16.16, which leaves an int64_t room for some 140,000 steps of
    // that size along a row.
    return int64_t(std::clamp(v, -1e9, 1e9) * 65536.0);
}

}  // namespace

void Rasterizer::DrawTexturedTriangles(const DrawVertex* v, const uint32_t* idx, size_t count,
                                       const Texture& tex, BlendMode blend) {
    // Checked once for the whole batch: Wrap needs positive sizes, and the sampler reads texels
    // without a bounds test of its own.
    if (tex.width() <= 0 || tex.height() <= 0 ||
        tex.pixels().size() < size_t(tex.width()) * size_t(tex.height()))
        return;
    for (size_t i = 0; i + 2 < count; i += 3)
        TexturedTriangle(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]], tex, blend);
}

void Rasterizer::TexturedTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                                  const Texture& tex, BlendMode blend) {
    if (!Finite(a) || !Finite(b) || !Finite(c)) return;
    const DrawVertex *p0 = &a, *p1 = &b, *p2 = &c;
    // Only the pointers are sorted by y, for WalkRows; the planes below stay relative to a, in the
    // caller's vertex order.
    if (p1->y < p0->y) std::swap(p0, p1);
    if (p2->y < p1->y) std::swap(p1, p2);
    if (p1->y < p0->y) std::swap(p0, p1);
    float dx1 = b.x - a.x, dy1 = b.y - a.y, dx2 = c.x - a.x, dy2 = c.y - a.y;
    float det = dx1 * dy2 - dx2 * dy1;
    // det is twice the signed area. Its sign carries over into inv, so both windings work, and the
    // negated comparison also turns away a NaN.
    if (!(std::fabs(det) > 1e-9f) || p2->y <= p0->y) return;
    // One test covers all six: an infinite or NaN term leaves the sum non-finite.
    if (!std::isfinite(a.u + a.v + b.u + b.v + c.u + c.v)) return;
    const float inv = 1.f / det;
    const float tw = float(tex.width()), th = float(tex.height());
    // Attributes as planes: u, v in texels, then r, g, b, a.
    float at0[6] = {a.u * tw,         a.v * th,         float(a.color.r),
                    float(a.color.g), float(a.color.b), float(a.color.a)};
    float at1[6] = {b.u * tw,         b.v * th,         float(b.color.r),
                    float(b.color.g), float(b.color.b), float(b.color.a)};
    float at2[6] = {c.u * tw,         c.v * th,         float(c.color.r),
                    float(c.color.g), float(c.color.b), float(c.color.a)};
    float ddx[6], ddy[6];
    // Solves d1 = ddx * dx1 + ddy * dy1 and d2 = ddx * dx2 + ddy * dy2 for the slopes. With b 100
    // pixels right of a, c 100 below it and u going 0, 50, 0 texels, det is 10000, ddx = 50 * 100
    // / 10000 = 0.5 and ddy = 0.
    for (int k = 0; k < 6; ++k) {
        float d1 = at1[k] - at0[k], d2 = at2[k] - at0[k];
        ddx[k] = (d1 * dy2 - d2 * dy1) * inv;
        ddy[k] = (d2 * dx1 - d1 * dx2) * inv;
    }
    const Sampler s{tex.pixels().data(), tex.width(), tex.height(), tex.wrapMode == TextureWrapMode::Repeat,
                    tex.filterMode != FilterMode::Point};
    const bool flat = a.color == b.color && a.color == c.color;
    const bool white = flat && a.color == Color32{255, 255, 255, 255};
    const int64_t du = Fixed(ddx[0]), dv = Fixed(ddx[1]);
    int64_t dc[4];
    for (int k = 0; k < 4; ++k) dc[k] = FixedStep(ddx[k + 2]);
    // UI panels: an upright rectangle of one colour whose texture is not turned, so v is the
    // same along a row. Stretched parts of a panel (the middle of a nine-slice) often sample
    // texels that are all alike across the span: one colour for the whole span then.
    if (flat && std::fabs(ddy[0]) < 1e-6f && std::fabs(ddx[1]) < 1e-6f && s.smooth && !s.repeat) {
        // Repeat is kept out of this path because the comparison below needs texel columns that
        // never decrease as u grows, which clamping gives and wrapping does not.
        const Color32 col = a.color;
        WalkRows(p0, p1, p2, _cx0, _cy0, _cx1, _cy1, [&](int y, int xs, int xe, float yc) {
            uint32_t* row = _pixels + size_t(y) * size_t(_pitch);
            // The planes are anchored at a, so the offset runs from a to the centre of the row's
            // first pixel. Starting afresh on each row keeps stepping errors from adding up down
            // the triangle.
            double fx = double(xs) + 0.5 - double(a.x), fy = double(yc) - double(a.y);
            int64_t u = Fixed(at0[0] + ddx[0] * fx + ddy[0] * fy);
            int64_t v = Fixed(at0[1] + ddx[1] * fx + ddy[1] * fy) - 32768;
            int y0 = Whole(v);
            uint32_t fv = uint32_t(v >> 8) & 0xFFu;
            const Color32* r0 = s.texels + size_t(s.Wrap(y0, s.height)) * size_t(s.width);
            const Color32* r1 = s.texels + size_t(s.Wrap(y0 + 1, s.height)) * size_t(s.width);
            // du is negative when the image is mirrored, hence the min and max. With u = 3, du =
            // 0.5 and four pixels, the shifted ends are 2.5 and 4, so columns 2 to 5 are compared,
            // the last one being the right-hand neighbour.
            int64_t uFirst = u - 32768, uLast = u + du * (xe - 1 - xs) - 32768;
            int t0 = s.Wrap(Whole(std::min(uFirst, uLast)), s.width);
            int t1 = s.Wrap(Whole(std::max(uFirst, uLast)) + 1, s.width);
            bool same = true;
            for (int t = t0 + 1; t <= t1 && same; ++t)
                same = Word(r0 + t) == Word(r0 + t0) && Word(r1 + t) == Word(r1 + t0);
            if (same) {
                // With equal columns the sideways mix would return its input, so mixing the two
                // rows alone gives what the loop below would compute.
                uint32_t t = Mix(Word(r0 + t0), Word(r1 + t0), fv);
                Color32 c{uint8_t(Mul255(t & 0xFFu, col.r)), uint8_t(Mul255((t >> 8) & 0xFFu, col.g)),
                          uint8_t(Mul255((t >> 16) & 0xFFu, col.b)), uint8_t(Mul255(t >> 24, col.a))};
                FillSpan(row, xs, xe, c, blend);
                return;
            }
            const bool white = col == Color32{255, 255, 255, 255};
            // u moves on in the loop header, so a pixel skipped by continue still advances it.
            for (int x = xs; x < xe; ++x, u += du) {
                int64_t uc = u - 32768;
                int ua = s.Wrap(Whole(uc), s.width), ub = s.Wrap(Whole(uc) + 1, s.width);
                uint32_t p00 = Word(r0 + ua), p01 = Word(r0 + ub), p10 = Word(r1 + ua), p11 = Word(r1 + ub);
                // Four clear texels blend to nothing (an icon's empty corners, an outline's gaps).
                if (((p00 | p01 | p10 | p11) >> 24) == 0 && blend != BlendMode::Opaque) continue;
                uint32_t fu = uint32_t(uc >> 8) & 0xFFu;
                uint32_t t = Mix(Mix(p00, p01, fu), Mix(p10, p11, fu), fv);
                if (white)
                    PutPixel(row + x, t & 0xFFu, (t >> 8) & 0xFFu, (t >> 16) & 0xFFu, t >> 24, blend);
                else
                    PutPixel(row + x, Mul255(t & 0xFFu, col.r), Mul255((t >> 8) & 0xFFu, col.g),
                             Mul255((t >> 16) & 0xFFu, col.b), Mul255(t >> 24, col.a), blend);
            }
        });
        return;
    }
    WalkRows(p0, p1, p2, _cx0, _cy0, _cx1, _cy1, [&](int y, int xs, int xe, float yc) {
        uint32_t* row = _pixels + size_t(y) * size_t(_pitch);
        double fx = double(xs) + 0.5 - double(a.x), fy = double(yc) - double(a.y);
        int64_t u = Fixed(at0[0] + ddx[0] * fx + ddy[0] * fy);
        int64_t v = Fixed(at0[1] + ddx[1] * fx + ddy[1] * fy);
        if (flat) {
            const uint32_t cr = a.color.r, cg = a.color.g, cb = a.color.b, ca = a.color.a;
            for (int x = xs; x < xe; ++x, u += du, v += dv) {
                uint32_t t = s.At(u, v);
                uint32_t r = t & 0xFFu, g = (t >> 8) & 0xFFu, bl = (t >> 16) & 0xFFu, al = t >> 24;
                if (!white) {
                    r = Mul255(r, cr);
                    g = Mul255(g, cg);
                    bl = Mul255(bl, cb);
                    al = Mul255(al, ca);
                }
                PutPixel(row + x, r, g, bl, al, blend);
            }
            return;
        }
        // The colour starts at the first pixel's centre and moves by dc. Each channel is read
        // before its step, so the first pixel gets the starting value.
        int64_t acc[4];
        for (int k = 0; k < 4; ++k)
            acc[k] = FixedChannel(at0[k + 2] + ddx[k + 2] * float(fx) + ddy[k + 2] * float(fy));
        for (int x = xs; x < xe; ++x, u += du, v += dv) {
            uint32_t t = s.At(u, v);
            uint32_t m[4];
            for (int k = 0; k < 4; ++k) {
                m[k] = ChannelOf(acc[k]);
                acc[k] += dc[k];
            }
            PutPixel(row + x, Mul255(t & 0xFFu, m[0]), Mul255((t >> 8) & 0xFFu, m[1]),
                     Mul255((t >> 16) & 0xFFu, m[2]), Mul255(t >> 24, m[3]), blend);
        }
    });
}

void Rasterizer::DrawMask(const uint8_t* mask, int mw, int mh, int x0, int y0, Color32 color,
                          BlendMode blend) {
    if (!mask || mw <= 0 || mh <= 0) return;
    if (color.a == 0 && blend != BlendMode::Opaque) return;
    // Clip and mask are cut to a common half-open range. With x0 = -3, mw = 10 and a clip from 0
    // to 100, columns 0 to 6 are drawn and reading starts at mask column 3.
    const int xs = std::max(_cx0, x0), xe = std::min(_cx1, x0 + mw);
    const int ys = std::max(_cy0, y0), ye = std::min(_cy1, y0 + mh);
    if (xs >= xe || ys >= ye) return;
    const uint32_t r = color.r, g = color.g, b = color.b, ca = color.a;
    if (blend == BlendMode::Alpha) {
        // Lines of text: the mask (times the colour's alpha) is each pixel's alpha.
        _maskRow.resize(size_t(xe - xs));
        for (int y = ys; y < ye; ++y) {
            uint32_t* row = _pixels + size_t(y) * size_t(_pitch) + xs;
            const uint8_t* m = mask + size_t(y - y0) * size_t(mw) + size_t(xs - x0);
            if (ca != 255) {
                for (int i = 0; i < xe - xs; ++i) _maskRow[size_t(i)] = uint8_t(Mul255(m[i], ca));
                m = _maskRow.data();
            }
            BlendMaskRow(row, m, xe - xs, r, g, b);
        }
        return;
    }
    for (int y = ys; y < ye; ++y) {
        uint32_t* row = _pixels + size_t(y) * size_t(_pitch);
        const uint8_t* m = mask + size_t(y - y0) * size_t(mw) + size_t(xs - x0);
        // Zero coverage is skipped whatever the mode, so even Opaque leaves the pixels between the
        // shapes as they were.
        for (int x = xs; x < xe; ++x, ++m)
            if (*m) PutPixel(row + x, r, g, b, ca == 255 ? *m : Mul255(*m, ca), blend);
    }
}

void Rasterizer::StretchMask(const uint8_t* mask, int mw, int mh, int w, int h, std::vector<uint8_t>& out) {
    // Filled before the checks, so out holds w * h zero bytes even without a usable mask. As it is
    // overwritten first, it must not be the buffer that mask points into.
    out.assign(size_t(std::max(w, 0)) * size_t(std::max(h, 0)), 0);
    if (!mask || mw <= 0 || mh <= 0 || w <= 0 || h <= 0) return;
    // 16.16 mask coordinates of each target pixel's centre.
    const int64_t stepX = (int64_t(mw) << 16) / w, stepY = (int64_t(mh) << 16) / h;
    for (int y = 0; y < h; ++y) {
        int64_t sy = int64_t(y) * stepY + stepY / 2 - 32768;
        int ya = std::clamp(int(sy >> 16), 0, mh - 1), yb = std::clamp(int(sy >> 16) + 1, 0, mh - 1);
        uint32_t fy = uint32_t(sy >> 8) & 0xFFu;
        const uint8_t *ra = mask + size_t(ya) * size_t(mw), *rb = mask + size_t(yb) * size_t(mw);
        uint8_t* dst = out.data() + size_t(y) * size_t(w);
        // Half a texel is taken off so that whole numbers fall on texel centres. Going from 4 to 8
        // columns, stepX is 0.5: x = 0 lands on -0.25, where both neighbours clamp to column 0,
        // and x = 1 on 0.25, where column 0 counts 192 and column 1 counts 64.
        int64_t sx = stepX / 2 - 32768;
        for (int x = 0; x < w; ++x, sx += stepX) {
            int xa = std::clamp(int(sx >> 16), 0, mw - 1), xb = std::clamp(int(sx >> 16) + 1, 0, mw - 1);
            uint32_t fx = uint32_t(sx >> 8) & 0xFFu;
            uint32_t top = ra[xa] * (256u - fx) + ra[xb] * fx, bottom = rb[xa] * (256u - fx) + rb[xb] * fx;
            // Both passes weigh by 256, so full coverage reaches 255 * 256 * 256, which the shift
            // by 16 brings back to exactly 255.
            dst[x] = uint8_t((top * (256u - fy) + bottom * fy) >> 16);
        }
    }
}

// Nothing is clipped here: each offset needs dx >= 0, dy >= 0, dx + mw <= width and dy + mh <=
// height, or the writes leave the buffer.
void Rasterizer::MergeCopies(const uint8_t* mask, int mw, int mh, const std::pair<int, int>* offsets,
                             size_t count, uint8_t alpha, int width, int height,
                             std::vector<float>& remaining, std::vector<uint8_t>& out) {
    // Blending n copies over each other leaves (1 - a1)...(1 - an) of what was below. What one
    // copy leaves, by its coverage byte (clear leaves all: times 1 is exact, so no branch).
    remaining.assign(size_t(width) * size_t(height), 1.f);
    float leaves[256];
    for (uint32_t k = 0; k < 256; ++k) leaves[k] = 1.f - float(Mul255(k, alpha)) / 255.f;
    leaves[0] = 1.f;
    // Two copies that each bring 128 at a pixel leave (127 / 255) squared, about 0.248, so out
    // becomes 192 there.
    for (size_t i = 0; i < count; ++i) {
        const auto [dx, dy] = offsets[i];
        for (int y = 0; y < mh; ++y) {
            float* dst = remaining.data() + size_t(y + dy) * size_t(width) + size_t(dx);
            const uint8_t* src = mask + size_t(y) * size_t(mw);
            int x = 0;
            for (; x + 8 <= mw; x += 8) {
                // The copy works at any alignment, and the zero test holds for either byte order.
                // Columns left over after the last group of eight go through the loop below.
                uint64_t eight;
                std::memcpy(&eight, src + x, 8);
                if (eight == 0) continue;  // between the glyphs
                for (int k = x; k < x + 8; ++k) dst[k] *= leaves[src[k]];
            }
            for (; x < mw; ++x) dst[x] *= leaves[src[x]];
        }
    }
    out.resize(remaining.size());
    for (size_t i = 0; i < remaining.size(); ++i) out[i] = uint8_t(std::lround((1.f - remaining[i]) * 255.f));
}
