/*
 * Draws the overlay of a focused input field in a single pass: selection highlight, underline of
 * the text being composed, and caret. The field supplies positions in code points and the text
 * component supplies line layout in bytes, so Draw converts between the two before measuring
 * widths. The rectangles are gathered in one mesh and handed to the draw context together. Nothing
 * is drawn without an owner, focus, a text component and a positive pixel scale.
 */
#include "platform/ui/InputFieldCaret.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FontProvider.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

void InputFieldCaret::Draw(UiDrawContext& ctx) {
    InputField* field = owner.get();
    if (!field || !field->isFocused()) return;
    Text* text = field->textComponent.get();
    if (!text) return;
    const float s = ctx.pixelScale();
    if (s <= 0.f) return;
    field->_lastPixelScale = s;
    const Text::Layout& layout = text->LayoutFor(s);
    FontProvider& font = FontProvider::Active();
    const std::string& shown = text->text;
    // Byte offsets of the code point borders; the last index, n, stands for the place after the
    // final character.
    const std::vector<size_t> b = Utf8::Boundaries(shown);
    const int n = int(b.size()) - 1;
    const float boxHeight = font.LineHeight(layout.pixelSize) * layout.scale;

    struct Spot {
        float x, top;
    };
    // Where the caret stands before code point cp of the shown text.
    auto locate = [&](int cp) -> Spot {
        cp = std::clamp(cp, 0, n);
        size_t byte = b[size_t(cp)];
        if (layout.lines.empty()) {
            Rect r = text->rectTransform()->rect();
            int col = int(text->alignment) % 3, row = int(text->alignment) / 3;
            // Without lines, the alignment value is read as a 3 by 3 grid. Value 4 gives column 1
            // and row 1, so the caret stands at the centre with its top half a line above it.
            float x = col == 0 ? r.xMin() : (col == 1 ? r.center().x : r.xMax());
            float top =
                row == 0 ? r.yMax() : (row == 1 ? r.center().y + boxHeight * 0.5f : r.yMin() + boxHeight);
            return {x, top};
        }
        // Takes the last line that begins at or before the byte, so a position equal to a line's
        // begin belongs to that line and not to the one above.
        size_t li = 0;
        for (size_t i = 0; i < layout.lines.size(); ++i)
            if (layout.lines[i].begin <= byte) li = i;
        const Text::Line& line = layout.lines[li];
        // Stopping at the line's end keeps characters between two lines, such as a line break, out
        // of the measured width.
        size_t to = std::min(byte, line.end);
        float w =
            font.MeasureWidth(std::string_view(shown).substr(line.begin, to - line.begin), layout.pixelSize);
        return {line.topLeft.x + w * layout.scale, line.topLeft.y};
    };

    UiMesh mesh;
    const int start = field->drawStart();
    int selA = std::min(field->selectionAnchorPosition(), field->caretPosition()) - start;
    int selB = std::max(field->selectionAnchorPosition(), field->caretPosition()) - start;
    if (field->hasSelection()) {
        // Parts scrolled out of view are cut off here. With start 5, anchor 2 and caret 9, the raw
        // range -3 to 4 becomes 0 to 4.
        selA = std::clamp(selA, 0, n);
        selB = std::clamp(selB, 0, n);
        // One highlight per line the selection touches.
        for (const Text::Line& line : layout.lines) {
            int l0 = int(std::lower_bound(b.begin(), b.end(), line.begin) - b.begin());
            int l1 = int(std::lower_bound(b.begin(), b.end(), line.end) - b.begin());
            int a = std::max(selA, l0), e = std::min(selB, l1);
            if (a >= e) continue;
            Spot p0 = locate(a), p1 = locate(e);
            mesh.AddRect(p0.x, p0.top - boxHeight, p1.x, p0.top, 0, 0, 1, 1, field->selectionColor);
        }
    }
    const std::string& comp = field->composition();
    if (!comp.empty()) {
        // Underline what the IME is still composing.
        int c0 = field->caretPosition() - start, c1 = c0 + int(Utf8::Length(comp));
        Spot p0 = locate(c0), p1 = locate(c1);
        // Dividing by the pixel scale turns screen pixels into canvas units: at scale 2 the
        // underline is 0.75 units high.
        float h = 1.5f / s;
        mesh.AddRect(p0.x, p0.top - boxHeight, p1.x, p0.top - boxHeight + h, 0, 0, 1, 1, field->caretColor);
    }
    float period = field->caretBlinkRate > 0.f ? 1.f / field->caretBlinkRate : 0.f;
    // The default rate of 0.85 gives a period of about 1.18 s, with the caret visible for the
    // first half. A rate of zero or less keeps it on, and the first test then also spares fmod a
    // zero divisor.
    bool on = period <= 0.f || std::fmod(Time::unscaledTime() - field->blinkStart(), period) < period * 0.5f;
    if (on && !field->hasSelection()) {
        Spot p = locate(field->displayCaret() - start);
        float w = std::max(1.f, field->caretWidth) / s;
        mesh.AddRect(p.x - w * 0.5f, p.top - boxHeight, p.x + w * 0.5f, p.top, 0, 0, 1, 1, field->caretColor);
    }
    ctx.AddMesh(mesh, nullptr);
}
