#pragma once
#include <string_view>
#include <vector>

// Text metrics for laying out UI text. The SDL backend installs one that measures with the
// game's font face (the one that draws TextRuns); without it a built-in approximation is used
// (half an em per Latin character, a full em per CJK one) so layout code still works headless.
class FontProvider {
public:
    virtual ~FontProvider() = default;

    // Height of one line box, and the distance from its top down to the baseline, in pixels.
    virtual float LineHeight(int pixelSize) = 0;
    virtual float Ascent(int pixelSize) = 0;
    // Advance width of one line of UTF-8 text.
    virtual float MeasureWidth(std::string_view utf8, int pixelSize) = 0;
    // Caret x positions: entry i is where the caret stands before code point i; the last entry
    // is the line's width (so there are code points + 1 entries).
    virtual std::vector<float> CaretOffsets(std::string_view utf8, int pixelSize) = 0;

    // The installed provider, or the built-in approximation. Never null.
    static FontProvider& Active();
    // Install a provider (null restores the approximation). Not owned.
    static void SetActive(FontProvider* provider);
};
