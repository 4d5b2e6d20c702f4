#include "participants/ColorUtils.h"

Color ColorUtils::HexToColor(uint32_t hex, float alpha) {
    float r = static_cast<float>((hex >> 16) & 0xFFu) / 255.f;
    float g = static_cast<float>((hex >> 8) & 0xFFu) / 255.f;
    float b = static_cast<float>(hex & 0xFFu) / 255.f;
    return {r, g, b, alpha};
}

Color ColorUtils::SetAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

Color ColorUtils::SetAlpha(Color color, int alpha) {
    return SetAlpha(color, static_cast<float>(alpha) / 255.f);
}
