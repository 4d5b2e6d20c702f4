/*
 * Stores a colour in four bytes and converts it to and from the float Color, 0 to 255 standing for
 * 0 to 1.
 */
#pragma once
#include <cstdint>

#include "core/types/Color.h"

// An 8-bit-per-channel colour, the form vertices and pixels are stored in.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}

    // Clamps first, as casting a float beyond a byte's range is undefined, then rounds to nearest:
    // 0.5 gives 127.5 + 0.5 = 128.
    static uint8_t ToByte(float v) {
        v = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
        return static_cast<uint8_t>(v * 255.f + 0.5f);
    }
    static Color32 From(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
    Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

    constexpr bool operator==(const Color32& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color32& o) const { return !(*this == o); }
};
