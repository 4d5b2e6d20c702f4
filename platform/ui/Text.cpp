/*
 * Lays out text into lines and hands them to the drawing context. LayoutFor caches one layout
 * under a key of its inputs and, for best fit, searches for a font size; BuildLayout splits the
 * text at newlines, has BreakParagraph wrap each paragraph, then aligns the pieces in the
 * rectangle. Measuring happens in font pixels for sharp glyphs, and results are converted to local
 * units. Lines store byte ranges into the text, so a layout holds only for the text it was built
 * from.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/log/Log.h"
#include "platform/render/FontProvider.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Utf8.h"

namespace {
constexpr int kMaxPixelSize = 400;  // larger sizes are drawn scaled up from this one

// A line as a byte range of the whole text, end excluded, with its width in font pixels.
struct Piece {
    size_t begin, end;
    float widthPx;
};

bool NoLineStart(char32_t cp) {
    static constexpr std::u32string_view kClosing = U"！，。？、；：）」』》〉】〕”’…—～·!,.?;:)]}%";
    return kClosing.find(cp) != std::u32string_view::npos;
}

bool NoLineEnd(char32_t cp) {
    static constexpr std::u32string_view kOpening = U"（「『《〈【〔“‘([{";
    return kOpening.find(cp) != std::u32string_view::npos;
}

// Greedy line breaking of one paragraph (no "\n" inside) into pieces no wider than maxPx.
void BreakParagraph(std::string_view text, size_t base, int px, float maxPx, bool wrap,
                    std::vector<Piece>& out) {
    FontProvider& font = FontProvider::Active();
    std::vector<size_t> b = Utf8::Boundaries(text);
    const size_t n = b.size() - 1;
    // An empty paragraph still yields an empty piece, so blank lines keep their height.
    if (!wrap || maxPx <= 0.f || n == 0) {
        out.push_back({base, base + text.size(), font.MeasureWidth(text, px)});
        return;
    }
    // x[i] is the caret position before code point i, so x[end] - x[start] is the width of a run
    // without measuring it again.
    std::vector<float> x = font.CaretOffsets(text, px);
    if (x.size() != n + 1) {  // a provider that disagrees on code points: measure prefixes
        x.assign(n + 1, 0.f);
        for (size_t i = 1; i <= n; ++i) x[i] = font.MeasureWidth(text.substr(0, b[i]), px);
    }
    std::vector<char32_t> cps(n);
    for (size_t i = 0; i < n; ++i) cps[i] = Utf8::Decode(text, b[i]);
    // A break may come before code point i, but never leaves closing punctuation at the start of
    // a line ("！" alone under a sentence) nor opening punctuation at the end of one.
    auto canBreakBefore = [&](size_t i) {
        // Breaks are allowed beside a space or a CJK character, unless the punctuation rules
        // forbid it.
        if (i == 0 || i >= n) return false;
        if (NoLineStart(cps[i]) || NoLineEnd(cps[i - 1])) return false;
        return cps[i - 1] == U' ' || cps[i] == U' ' || Utf8::IsCjk(cps[i]) || Utf8::IsCjk(cps[i - 1]);
    };
    size_t start = 0;
    while (start < n) {
        // Takes at least one code point, so the loop moves on even when the line is narrower than
        // a glyph. With 10-pixel glyphs and 80 pixels, "hello world" first reaches 8 code points,
        // then backs up to the break before "w"; the trimmed line is "hello", 50 wide.
        size_t end = start + 1;
        while (end < n && x[end + 1] - x[start] <= maxPx + 0.01f) ++end;
        if (end < n) {
            size_t brk = end;
            while (brk > start && !canBreakBefore(brk)) --brk;
            if (brk > start) end = brk;  // else: one word wider than the line, cut it
        }
        // Trailing spaces do not count against the width and are not drawn.
        size_t visibleEnd = end;
        while (visibleEnd > start && cps[visibleEnd - 1] == U' ') --visibleEnd;
        out.push_back({base + b[start], base + b[visibleEnd], x[visibleEnd] - x[start]});
        start = end;
        while (start < n && cps[start] == U' ') ++start;  // a new line starts at a word
    }
}
}  // namespace

void Text::LimitLength() {
    // Byte length is never below the code point count, so this cheap test settles short texts.
    if (text.size() <= kMaxCodePoints) return;  // bytes bound code points
    size_t keep = Utf8::PrefixBytes(text, kMaxCodePoints);
    if (keep == text.size()) return;
    Log::Warning("Text: " + std::to_string(text.size()) + " bytes is too long to lay out; cut to " +
                 std::to_string(kMaxCodePoints) + " characters");
    // Cuts the text itself, at a code point boundary; later calls find it within the limit and do
    // not warn again.
    text.resize(keep);
}

void Text::BuildLayout(float pixelScale, int size, Layout& out) const {
    out.lines.clear();
    FontProvider& font = FontProvider::Active();
    Rect r = rectTransform()->rect();
    // Size 300 at scale 2 wants 600 pixels and is capped at 400; unit becomes 1.5 / 2 = 0.75, and
    // 400 * 0.75 is 300 local units again. Rounding to a whole pixel size is evened out the same
    // way.
    float px = float(size) * pixelScale;
    int pixelSize = std::clamp(int(std::lround(px)), 1, kMaxPixelSize);
    out.pixelSize = pixelSize;
    // Local units per font pixel.
    float unit = pixelScale > 0.f ? (px / float(pixelSize)) / pixelScale : 1.f;
    out.scale = unit;
    float lineBoxPx = font.LineHeight(pixelSize);
    float advancePx = lineBoxPx * lineSpacing;
    out.lineHeight = advancePx * unit;
    std::vector<Piece> pieces;
    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    float maxPx = r.width / unit;
    size_t pos = 0;
    while (true) {
        size_t nl = text.find('\n', pos);
        // Views into text avoid a copy; pos goes along as the base so that pieces hold offsets
        // into the whole text.
        std::string_view para(text.data() + pos, (nl == std::string::npos ? text.size() : nl) - pos);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        BreakParagraph(para, pos, pixelSize, maxPx, wrap, pieces);
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    size_t count = pieces.size();
    float heightPx = r.height / unit;
    // A height of 100 with 30-pixel lines gives floor(70 / 30 + 1) = 3 lines.
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        // Only whole lines that fit; the first line always shows.
        size_t fit =
            advancePx > 0.f ? size_t(std::max(1.f, std::floor((heightPx - lineBoxPx) / advancePx + 1.f))) : 1;
        count = std::min(count, fit);
    }
    // The last line counts its full box rather than the advance, so line spacing adds no gap below
    // the block.
    float blockPx = count ? advancePx * float(count - 1) + lineBoxPx : 0.f;
    // The alignment value reads as a 3 by 3 grid: 5 is row 1, column 2, meaning middle and right.
    int col = int(alignment) % 3, row = int(alignment) / 3;
    float topPx = row == 0 ? 0.f : (row == 1 ? (heightPx - blockPx) * 0.5f : heightPx - blockPx);
    for (size_t i = 0; i < count; ++i) {
        const Piece& p = pieces[i];
        float widthLocal = p.widthPx * unit;
        float xLocal = col == 0 ? 0.f : (col == 1 ? (r.width - widthLocal) * 0.5f : r.width - widthLocal);
        Line line;
        line.begin = p.begin;
        line.end = p.end;
        line.width = widthLocal;
        // Whole pixels keep glyph edges sharp.
        float yPx = std::round(topPx + advancePx * float(i));
        // Local y points up, so lines go down from yMax.
        line.topLeft = {r.xMin() + xLocal, r.yMax() - yPx * unit};
        out.lines.push_back(line);
    }
}

// The reference points to the one cached layout, which the next call with other inputs overwrites.
// A new property that affects layout must also join the key, or changes to it would go unnoticed.
const Text::Layout& Text::LayoutFor(float pixelScale) {
    LimitLength();
    Rect r = rectTransform()->rect();
    Key key{
        text,      pixelScale,         r.size(),         fontSize,    resizeTextMinSize,   resizeTextMaxSize,
        alignment, horizontalOverflow, verticalOverflow, lineSpacing, resizeTextForBestFit};
    if (key == _cached) return _layout;
    _cached = std::move(key);
    if (!resizeTextForBestFit) {
        BuildLayout(pixelScale, fontSize, _layout);
        return _layout;
    }
    // Largest size whose lines fit both ways.
    auto fits = [&](const Layout& l) {
        if (l.lines.empty()) return true;
        float h = l.lineHeight * float(l.lines.size() - 1) +
                  FontProvider::Active().LineHeight(l.pixelSize) * l.scale;
        if (h > r.height + 0.01f) return false;
        for (const Line& line : l.lines)
            if (line.width > r.width + 0.01f) return false;
        return true;
    };
    // Sizes below 1 are raised to 1, and a maximum below the minimum is raised to it. If no size
    // fits, best stays at the minimum.
    int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
    VerticalWrapMode keep = verticalOverflow;
    // BuildLayout reads this member; with Truncate it would drop the lines that do not fit, and
    // the height test would judge only the rest.
    verticalOverflow = VerticalWrapMode::Overflow;  // measure every line while searching
    Layout trial;
    int best = lo;
    // Binary search, assuming that larger sizes fit no better: from 10..40 it tries 25, then 33 if
    // that fits, then 29 if 33 does not.
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        BuildLayout(pixelScale, mid, trial);
        if (fits(trial)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    verticalOverflow = keep;
    // Built again because the last trial may be a rejected size, and now with the real overflow
    // mode.
    BuildLayout(pixelScale, best, _layout);
    return _layout;
}

// The widest paragraph without wrapping, measured at fontSize with one font pixel taken as one
// unit; best fit plays no part.
float Text::preferredWidth() {
    LimitLength();
    FontProvider& font = FontProvider::Active();
    float w = 0.f;
    size_t pos = 0;
    while (true) {
        size_t nl = text.find('\n', pos);
        std::string_view para(text.data() + pos, (nl == std::string::npos ? text.size() : nl) - pos);
        w = std::max(w, font.MeasureWidth(para, std::max(1, fontSize)));
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    return w;
}

// Wraps at the rectangle's present width, so the width must be set first. It shares the cache with
// Draw, whose next call rebuilds the layout if its scale is not 1.
float Text::preferredHeight() {
    const Layout& l = LayoutFor(1.f);
    if (l.lines.empty()) return 0.f;
    return l.lineHeight * float(l.lines.size() - 1) +
           FontProvider::Active().LineHeight(l.pixelSize) * l.scale;
}

void Text::Draw(UiDrawContext& ctx) {
    if (text.empty()) return;
    float s = ctx.pixelScale();
    if (s <= 0.f) return;
    // Comes before the lines are added, so these effects lie beneath the text.
    DrawEffectsBehind(ctx);
    const Layout& l = LayoutFor(s);
    std::vector<UiTextLine> lines;
    lines.reserve(l.lines.size());
    Color c = drawColor();
    // The backend draws at pixelSize; a line wider than kMaxPixelSize allows is scaled up.
    float extra = l.scale * s;
    for (const Line& line : l.lines)
        lines.push_back(
            {text.substr(line.begin, line.end - line.begin), line.topLeft, c, l.pixelSize, extra});
    // Effects such as Shadow may replace the list with more lines, so it must be complete by now.
    ApplyTextEffects(lines);
    ctx.AddTextLines(std::move(lines));
}
