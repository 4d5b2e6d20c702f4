#pragma once
// Pixel helpers shared by the rasteriser's files: spans of triangles, packed blending.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render/DrawList.h"

namespace RasterSpan {

// ceil for values already clamped to a sane range (avoids a libm call per row).
inline int CeilInt(float v) {
    int i = int(v);
    return v > float(i) ? i + 1 : i;
}

// a * b / 255, rounded, for bytes.
inline uint32_t Mul255(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128u;
    return (t + (t >> 8)) >> 8;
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

#if defined(__SSE2__)
// Source channels in memory order (b, g, r, a = 255) for two pixels, as words.
inline __m128i SourceWords(uint32_t r, uint32_t g, uint32_t b) {
    return _mm_setr_epi16(short(b), short(g), short(r), 255, short(b), short(g), short(r), 255);
}

// Four pixels at `px` blended over by `src` (SourceWords) with the alphas in the low four words
// of `a16`: BlendOver's arithmetic, lane by lane.
inline void BlendFour(uint32_t* px, __m128i a16, __m128i src) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    __m128i pairs = _mm_unpacklo_epi16(a16, a16);  // a0 a0 a1 a1 a2 a2 a3 a3
    __m128i aLo = _mm_unpacklo_epi32(pairs, pairs), aHi = _mm_unpackhi_epi32(pairs, pairs);
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
    __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
    __m128i tLo = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(src, aLo), _mm_mullo_epi16(dLo, _mm_sub_epi16(full, aLo))), half);
    __m128i tHi = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(src, aHi), _mm_mullo_epi16(dHi, _mm_sub_epi16(full, aHi))), half);
    tLo = _mm_srli_epi16(_mm_add_epi16(tLo, _mm_srli_epi16(tLo, 8)), 8);
    tHi = _mm_srli_epi16(_mm_add_epi16(tHi, _mm_srli_epi16(tHi, 8)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px), _mm_packus_epi16(tLo, tHi));
}
#endif

// count pixels from `row` blended over by the colour r, g, b with an alpha stepped in 16.16
// from `acc` by `step` (whole part 0..255 all along: see StaysInByte); the same arithmetic as
// BlendOver, four pixels at a time where the machine has SSE2.
inline void BlendRamp(uint32_t* row, int count, uint32_t r, uint32_t g, uint32_t b, int32_t acc,
                      int32_t step) {
    const uint32_t rb = (r << 16) | b, ag = (255u << 16) | g;
    int x = 0;
#if defined(__SSE2__)
    const __m128i src = SourceWords(r, g, b);
    __m128i a4 = _mm_setr_epi32(acc, acc + step, acc + 2 * step, acc + 3 * step);
    const __m128i step4 = _mm_set1_epi32(step * 4);
    for (; x + 4 <= count; x += 4) {
        __m128i al = _mm_srli_epi32(a4, 16);
        a4 = _mm_add_epi32(a4, step4);
        __m128i a16 = _mm_packs_epi32(al, al);
        BlendFour(row + x, a16, src);
    }
    acc += step * x;
#endif
    for (; x < count; ++x, acc += step) {
        uint32_t al = uint32_t(acc) >> 16;
        row[x] = BlendOver(row[x], rb * al, ag * al, 255 - al);
    }
}

// count pixels from `row` blended over by the colour r, g, b with one alpha a pixel from
// `alpha`: what PutPixel does with BlendMode::Alpha for each (alpha 0 leaves a pixel as it is and
// 255 writes the colour, which BlendOver's arithmetic gives exactly), four pixels at a time
// where the machine has SSE2.
inline void BlendMaskRow(uint32_t* row, const uint8_t* alpha, int count, uint32_t r, uint32_t g, uint32_t b) {
    const uint32_t rb = (r << 16) | b, ag = (255u << 16) | g;
    int x = 0;
#if defined(__SSE2__)
    const __m128i src = SourceWords(r, g, b);
    for (; x + 4 <= count; x += 4) {
        uint32_t four;
        std::memcpy(&four, alpha + x, 4);
        if (four == 0) continue;  // clear between the glyphs
        __m128i a8 = _mm_cvtsi32_si128(int(four));
        __m128i a16 = _mm_unpacklo_epi8(a8, _mm_setzero_si128());  // a0 a1 a2 a3 as words
        BlendFour(row + x, a16, src);
    }
#endif
    for (; x < count; ++x) {
        uint32_t al = alpha[x];
        if (al) row[x] = BlendOver(row[x], rb * al, ag * al, 255 - al);
    }
}

// Pixels [xs, xe) of a row in one colour, blended as PutPixel does.
inline void FillSpan(uint32_t* row, int xs, int xe, Color32 c, BlendMode blend) {
    uint32_t r = c.r, g = c.g, b = c.b, a = c.a;
    if (blend == BlendMode::Opaque || (blend == BlendMode::Alpha && a == 255)) {
        uint32_t packed = (blend == BlendMode::Opaque ? a : 255u) << 24 | r << 16 | g << 8 | b;
        std::fill(row + xs, row + xe, packed);
    } else if (a == 0) {
        return;
    } else if (blend == BlendMode::Alpha) {
        if (xe > xs) BlendRamp(row + xs, xe - xs, r, g, b, int32_t(a << 16), 0);
    } else {
        for (int x = xs; x < xe; ++x) row[x] = BlendAdd(row[x], r, g, b, a);
    }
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

// Whether a 16.16 channel stepped `count - 1` times from `start` stays in 0..255 (so its whole
// part needs no clamping on the way, and both fit 32 bits).
inline bool StaysInByte(int64_t start, int64_t step, int count) {
    int64_t end = start + step * int64_t(count > 0 ? count - 1 : 0);
    return start >= 0 && start < (256 << 16) && end >= 0 && end < (256 << 16);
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

}  // namespace RasterSpan
