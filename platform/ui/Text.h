#pragma once
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiTextLine.h"

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A UI text in the game's font face (one face covers Latin and Chinese). Lines break at spaces
// and between Chinese characters; the font is rasterised at the on-screen pixel size, so text
// stays sharp at every canvas scale. Not a ray-cast target unless asked.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    // Longer texts are cut here (with a warning) before layout: no screen shows this much, and
    // laying out millions of glyphs would stall the frame.
    static constexpr size_t kMaxCodePoints = 10000;

    std::string text;  // UTF-8; "\n" breaks lines
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1.f;
    // Picks the largest size in [resizeTextMinSize, resizeTextMaxSize] that fits the rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // One laid-out line: bytes [begin, end) of `text`, its top-left corner in local space and
    // its width in local units.
    struct Line {
        size_t begin = 0;
        size_t end = 0;
        Vector2 topLeft;
        float width = 0.f;
    };
    struct Layout {
        std::vector<Line> lines;
        int pixelSize = 0;     // the font size used on screen, pixels
        float scale = 1.f;     // local units per pixel of that font: 1 / pixel scale
        float lineHeight = 0;  // local units
    };
    // Lays the text out for a given number of screen pixels per local unit (cached).
    const Layout& LayoutFor(float pixelScale);
    // Size of the text on one line per paragraph at fontSize, in local units.
    float preferredWidth();
    float preferredHeight();

    void Draw(UiDrawContext& ctx) override;

private:
    void LimitLength();
    void BuildLayout(float pixelScale, int size, Layout& out) const;
    // What the cached layout was made from.
    struct Key {
        std::string text;
        float pixelScale = -1.f;
        Vector2 rect{-1.f, -1.f};
        int fontSize = 0, minSize = 0, maxSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode wrap = HorizontalWrapMode::Wrap;
        VerticalWrapMode vertical = VerticalWrapMode::Overflow;
        float lineSpacing = 0.f;
        bool bestFit = false;
        bool operator==(const Key&) const = default;
    };
    Layout _layout;
    Key _cached;
};
