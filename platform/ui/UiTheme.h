#pragma once
#include "core/types/Color.h"

// The look of the widgets UiFactory builds: bright, rounded, soft-shadowed.
struct UiTheme {
    Color panel{1.f, 1.f, 1.f, 0.96f};
    Color panelShadow{0.08f, 0.10f, 0.22f, 0.28f};
    Color text{0.17f, 0.19f, 0.27f, 1.f};
    Color textMuted{0.52f, 0.55f, 0.64f, 1.f};
    Color accent{1.f, 0.48f, 0.27f, 1.f};  // orange: the main action
    Color accentEdge{0.82f, 0.31f, 0.14f, 1.f};
    Color secondary{0.24f, 0.61f, 1.f, 1.f};  // blue
    Color secondaryEdge{0.14f, 0.43f, 0.82f, 1.f};
    Color field{0.94f, 0.95f, 0.98f, 1.f};
    Color fieldEdge{0.82f, 0.85f, 0.92f, 1.f};
    Color buttonText{1.f, 1.f, 1.f, 1.f};
    float radius = 18.f;
    float edge = 6.f;  // depth of a button's darker lower edge
    int fontSize = 28;

    static UiTheme& Default() {
        static UiTheme theme;
        return theme;
    }
};
