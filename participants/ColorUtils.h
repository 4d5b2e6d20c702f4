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

    // Relative luminance and contrast ratio as the web's accessibility rules define them
    // (1 for equal colours, 21 for black on white); alpha is ignored.
    static float Luminance(Color c);
    static float ContrastRatio(Color a, Color b);
    // Black or white, whichever reads better on `background`: one of them always reaches
    // 4.5:1.
    static Color ReadableInk(Color background);
    // `c` scaled towards black by `amount` (0 keeps it, 1 is black).
    static Color Darker(Color c, float amount);
    // A shade of `land` that stands out on it by at least kDistinctRatio: darker where the colour
    // is light enough to allow it, else lighter. Alpha is kept.
    static Color DistinctShade(Color land);
    static constexpr float kDistinctRatio = 2.f;
};
