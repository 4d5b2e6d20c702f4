/*
 * Holds a colour as four plain floats with the arithmetic to tint, add and blend them.
 * Constructors and operators do not clamp, so a sum or a scaled colour can leave 0..1 until the
 * hex writers cut it back. Alpha takes part in the arithmetic like the other channels.
 */
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/types/Maths.h"

// RGBA colour with float channels in 0..1.
struct Color {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    float a = 1.f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color clear() { return {0.f, 0.f, 0.f, 0.f}; }
    static constexpr Color red() { return {1.f, 0.f, 0.f, 1.f}; }
    static constexpr Color green() { return {0.f, 1.f, 0.f, 1.f}; }
    static constexpr Color blue() { return {0.f, 0.f, 1.f, 1.f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.f}; }

    // Dividing by 255 maps the byte ends onto exactly 0 and 1; values outside 0..255 are passed on
    // out of range.
    static Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    // Parses "#RRGGBB" and "#RRGGBBAA" (also the short "#RGB"/"#RGBA"); nothing on malformed text.
    static std::optional<Color> ParseHtml(std::string_view text);
    // Six upper-case hex digits of the red, green and blue channels, alpha dropped, no '#'.
    std::string ToHtmlRGB() const;
    // As ToHtmlRGB with alpha as the last two digits; ParseHtml reads the result only once a '#'
    // is put in front.
    std::string ToHtmlRGBA() const;

    static Color Lerp(Color x, Color y, float t) {
        t = Maths::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha too: white times 0.5 is a half-transparent grey. Use WithAlpha to change
    // opacity alone.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    bool operator==(Color o) const {
        // The tolerance absorbs rounding yet stays far below one byte step (about 0.0039), so
        // colours built from different bytes remain unequal.
        auto near = [](float p, float q) { return std::abs(p - q) < 1e-5f; };
        return near(r, o.r) && near(g, o.g) && near(b, o.b) && near(a, o.a);
    }
    bool operator!=(Color o) const { return !(*this == o); }

    // Hue, saturation, value in 0..1.
    static void RGBToHSV(Color c, float& h, float& s, float& v);
    // Only the fractional part of the hue counts, so 1.25 equals 0.25; saturation and value are
    // used unclamped.
    static Color HSVToRGB(float h, float s, float v);
};
