#pragma once
#include <cstdint>

#include "core/types/Color.h"

// Packed 0xRRGGBB colours as the palette stores them.
class ColorUtils {
public:
    // The top byte is ignored: alpha comes from the argument.
    static Color HexToColor(uint32_t hex, float alpha = 1.f);
    static Color SetAlpha(Color color, float alpha);
    // Alpha as a byte, 0..255.
    static Color SetAlpha(Color color, int alpha);
};
