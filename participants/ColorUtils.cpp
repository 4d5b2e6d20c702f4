/*
 * Turns packed colours into float ones and picks inks and shades by measured contrast. Luminance
 * feeds ContrastRatio, on which both ReadableInk and DistinctShade base their choice.
 */
#include "participants/ColorUtils.h"

#include <algorithm>
#include <cmath>

Color ColorUtils::HexToColor(uint32_t hex, float alpha) {
    // 0x3EA8FB gives 62, 168 and 251, so about 0.24, 0.66 and 0.98.
    float r = static_cast<float>((hex >> 16) & 0xFFu) / 255.f;
    float g = static_cast<float>((hex >> 8) & 0xFFu) / 255.f;
    float b = static_cast<float>(hex & 0xFFu) / 255.f;
    return {r, g, b, alpha};
}

Color ColorUtils::SetAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

// The argument's type picks the overload: 1 means 1/255, nearly transparent, while 1.f is opaque.
Color ColorUtils::SetAlpha(Color color, int alpha) {
    return SetAlpha(color, static_cast<float>(alpha) / 255.f);
}

namespace {

float Linear(float channel) {
    channel = std::clamp(channel, 0.f, 1.f);
    // Undoes the sRGB curve, since luminance weights apply to linear light: 0.5 becomes about
    // 0.21.
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

// Black: with any lighter ink some mid-tone colour would read below 4.5:1 with both inks.
constexpr Color kInk{0.f, 0.f, 0.f, 1.f};

}  // namespace

float ColorUtils::Luminance(Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float ColorUtils::ContrastRatio(Color a, Color b) {
    float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color ColorUtils::ReadableInk(Color background) {
    Color white = Color::white();
    return ContrastRatio(kInk, background) >= ContrastRatio(white, background) ? kInk : white;
}

Color ColorUtils::Darker(Color c, float amount) {
    float k = 1.f - std::clamp(amount, 0.f, 1.f);
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Steps by 5% and takes the first shade that passes, so the change stays small. 0x383838 has a
// luminance near 0.04, and even black reaches only 0.09 / 0.05 = 1.8 against it, so the second
// loop lightens it instead.
Color ColorUtils::DistinctShade(Color land) {
    for (float amount = 0.05f; amount <= 1.f; amount += 0.05f)
        if (Color c = Darker(land, amount); ContrastRatio(c, land) >= kDistinctRatio) return c;
    Color white{1.f, 1.f, 1.f, land.a};
    for (float t = 0.05f; t <= 1.f; t += 0.05f)
        if (Color c = Color::Lerp(land, white, t); ContrastRatio(c, land) >= kDistinctRatio) return c;
    return white;
}
