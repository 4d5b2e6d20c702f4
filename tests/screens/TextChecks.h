#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// A run of two or more Latin letters: an English word on a Chinese screen.
inline bool HasLatinWord(const std::string& s) {
    int run = 0;
    for (char c : s) {
        run = ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) ? run + 1 : 0;
        if (run >= 2) return true;
    }
    return false;
}

// How a text is drawn on the screen: its layout at the canvas's pixel scale, and that scale.
inline const Text::Layout& DrawnLayout(Text* t, UiAffine& toScreen) {
    auto* rt = t->GetComponent<RectTransform>();
    toScreen = Canvas::Of(t->gameObject())->LocalToScreen(rt->transform());
    return t->LayoutFor(std::abs(toScreen.Apply({1.f, 0.f}).x - toScreen.Apply({0.f, 0.f}).x));
}

// The size a text's glyphs are drawn at, in pixels.
inline int TextPixelSize(Text* t) {
    UiAffine m;
    return DrawnLayout(t, m).pixelSize;
}

struct TextBox {
    float x0, x1, y0, y1;
};
// The screen boxes of a text's laid-out lines (glyph height, without the line spacing).
inline std::vector<TextBox> TextLineBoxes(Text* t) {
    std::vector<TextBox> out;
    UiAffine m;
    const Text::Layout& layout = DrawnLayout(t, m);
    for (const Text::Line& line : layout.lines) {
        if (line.end <= line.begin) continue;
        Vector2 a = m.Apply(line.topLeft);
        Vector2 b = m.Apply(line.topLeft + Vector2{line.width, -layout.lineHeight});
        out.push_back({std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)});
    }
    return out;
}
