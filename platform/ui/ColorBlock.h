#pragma once
#include "core/types/Color.h"

// The tints a selectable puts on its target graphic in each state.
struct ColorBlock {
    Color normalColor{1.f, 1.f, 1.f, 1.f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color selectedColor{1.f, 1.f, 1.f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.f;
    float fadeDuration = 0.1f;
};
