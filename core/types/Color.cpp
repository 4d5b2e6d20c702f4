/*
 * Converts colours to and from hex text and hue-saturation-value. Parsing checks the length and
 * each digit before it builds a colour; writing clamps and rounds each channel to a byte. The hue
 * conversions carry no alpha, so a colour sent through both comes back opaque.
 */
#include "core/types/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
// Clamping first keeps any number within 0..255, so each channel prints as two digits and fits the
// callers' buffers; 0.5 becomes 127.5, rounds to 128 and prints as 80.
int ToByte(float v) {
    return static_cast<int>(std::lround(Maths::Clamp01(v) * 255.f));
}
}  // namespace

std::optional<Color> Color::ParseHtml(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    text.remove_prefix(1);
    int d[8];
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        d[i] = HexDigit(text[i]);
        if (d[i] < 0) return std::nullopt;
    }
    // Short forms repeat each digit, and d * 17 equals d * 16 + d: "#F80" gives 255, 136, 0.
    if (text.size() <= 4) {
        int a = text.size() == 4 ? d[3] * 17 : 255;
        return FromBytes(d[0] * 17, d[1] * 17, d[2] * 17, a);
    }
    int a = text.size() == 8 ? d[6] * 16 + d[7] : 255;
    return FromBytes(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], a);
}

std::string Color::ToHtmlRGB() const {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b));
    return buf;
}

std::string Color::ToHtmlRGBA() const {
    char buf[10];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
    return buf;
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    v = mx;
    float d = mx - mn;
    s = mx > 0.f ? d / mx : 0.f;
    if (d <= 0.f) {
        h = 0.f;
        return;
    }
    // The largest channel picks the third of the colour circle and the other two place the hue
    // within it. Red with more blue than green comes out negative: (1, 0, 0.5) gives -0.083,
    // wrapped to 0.917.
    if (mx == c.r)
        h = (c.g - c.b) / d;
    else if (mx == c.g)
        h = 2.f + (c.b - c.r) / d;
    else
        h = 4.f + (c.r - c.g) / d;
    h /= 6.f;
    if (h < 0.f) h += 1.f;
}

Color Color::HSVToRGB(float h, float s, float v) {
    h = h - std::floor(h);
    float f = h * 6.f;
    // A tiny negative hue can round to exactly 1 after wrapping, making f 6; the remainder sends
    // it back to sector 0.
    int i = static_cast<int>(f) % 6;
    float fr = f - std::floor(f);
    float p = v * (1.f - s), q = v * (1.f - s * fr), t = v * (1.f - s * (1.f - fr));
    switch (i) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}
