#pragma once
#include <string>

#include "core/types/Color.h"
#include "core/types/Vector2.h"

// One laid-out line of a UI text, in the element's local space: the top-left corner of its line
// box and the font size in pixels it was laid out at (for the canvas scale of this frame).
struct UiTextLine {
    std::string text;
    Vector2 topLeft;
    Color color;
    int pixelSize = 16;
    float scale = 1.f;  // extra scale on top of pixelSize (best fit below the smallest pixel size)
};
