/*
 * Edits text with the keyboard and the pointer. Selecting the field gives it focus; while focused,
 * OnUpdateSelected feeds typed text to TypeText and key strokes to PressKey, and edits reach _text
 * through Replace. _caret and _anchor count code points, not bytes, and the selection lies between
 * them. Composition text stays outside _text and is mixed in for display. LateUpdate refreshes
 * what the Text component shows, scrolling a long single line by _drawStart, which CaretFromScreen
 * adds back when a press moves the caret.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/render/FontProvider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputFieldCaret.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace {
bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// Takes code point positions; b holds the byte offset of each boundary, the end included, so n
// code points have n + 1 entries. Positions out of range are clamped, and a reversed range gives
// an empty string.
std::string Substr(const std::string& s, int fromCp, int toCp) {
    auto b = Utf8::Boundaries(s);
    int n = int(b.size()) - 1;
    fromCp = std::clamp(fromCp, 0, n);
    toCp = std::clamp(toCp, fromCp, n);
    return s.substr(b[size_t(fromCp)], b[size_t(toCp)] - b[size_t(fromCp)]);
}
}  // namespace

// Returns the part of `in` that may go in at code point insertAt of `current`. Refused characters
// are skipped one by one, so the rest of a paste still gets in: "1.2.3" into an empty decimal
// field gives "1.23".
std::string InputField::Filter(std::string_view in, int insertAt, const std::string& current) const {
    std::string out;
    const bool multiline = lineType == LineType::MultiLineNewline;
    int length = int(Utf8::Length(current));
    std::string before = Substr(current, 0, insertAt);
    // Counts a dot already in the text, so a second one typed later is refused too.
    bool hasDot = current.find('.') != std::string::npos;
    size_t i = 0;
    int pos = insertAt;
    while (i < in.size()) {
        size_t n = 1;
        char32_t c = Utf8::Decode(in, i, &n);
        std::string_view bytes = in.substr(i, n);
        // Steps at least one byte, so a decoded length of 0 cannot hang the loop.
        i += n ? n : 1;
        // A genuine U+FFFD takes three bytes in UTF-8 and is not dropped here.
        if (c == 0xFFFD && n == 1) continue;  // malformed byte
        if (c == U'\r') continue;
        if (c == U'\n' && !multiline) continue;
        if (c != U'\n' && (c < 0x20 || c == 0x7F)) continue;
        // Zero or less means no limit. With a limit of 5 and 3 characters present, a paste of 4
        // acceptable ones keeps its first 2.
        if (characterLimit > 0 && length >= characterLimit) break;
        bool ok = true;
        switch (contentType) {
            case ContentType::IntegerNumber:
                // A minus fits at the very start alone; pos moves on with accepted characters, so
                // "5-" loses its minus.
                ok = IsDigit(c) || (c == U'-' && pos == 0 && before.empty());
                break;
            case ContentType::DecimalNumber:
                ok = IsDigit(c) || (c == U'-' && pos == 0 && before.empty()) || (c == U'.' && !hasDot);
                if (c == U'.' && ok) hasDot = true;
                break;
            case ContentType::Pin:
                ok = IsDigit(c);
                break;
            case ContentType::Alphanumeric:
                ok = IsDigit(c) || IsAsciiLetter(c);
                break;
            case ContentType::Name:
                ok = IsAsciiLetter(c) || c >= 0x80 || c == U' ' || c == U'\'' || c == U'-';
                break;
            case ContentType::EmailAddress:
                ok = IsDigit(c) || IsAsciiLetter(c) ||
                     std::u32string_view(U"@.!#$%&'*+-/=?^_`{|}~").find(c) != std::u32string_view::npos;
                break;
            default:
                break;
        }
        if (!ok) continue;
        out.append(bytes);
        ++length;
        ++pos;
    }
    return out;
}

void InputField::SetTextWithoutNotify(std::string_view value) {
    std::string clean = Utf8::Sanitize(value, lineType == LineType::MultiLineNewline);
    // Text set by code meets the same content type and limit as typed text.
    std::string filtered = Filter(clean, 0, "");
    _text = filtered;
    int n = int(Utf8::Length(_text));
    // Pulled back to the end if the new text is shorter; otherwise both stay where they were.
    _caret = std::min(_caret, n);
    _anchor = std::min(_anchor, n);
}

void InputField::SetText(std::string_view value) {
    std::string old = _text;
    SetTextWithoutNotify(value);
    // Compares after filtering, so letters set on an empty integer field raise no event.
    if (_text != old) onValueChanged.Invoke(_text);
}

void InputField::SetCaretPosition(int position) {
    int n = int(Utf8::Length(_text));
    _caret = _anchor = std::clamp(position, 0, n);
    _blinkStart = Time::unscaledTime();
}

void InputField::SelectAll() {
    _anchor = 0;
    _caret = int(Utf8::Length(_text));
}

// Turns code point positions into bytes: in "aéb", with boundaries 0, 1, 3, 4, replacing 1 to 2
// takes out bytes 1 and 2. It leaves _caret and _anchor alone, so callers must move them.
void InputField::Replace(int from, int to, std::string_view with) {
    auto b = Utf8::Boundaries(_text);
    int n = int(b.size()) - 1;
    from = std::clamp(from, 0, n);
    to = std::clamp(to, from, n);
    _text.replace(b[size_t(from)], b[size_t(to)] - b[size_t(from)], with);
}

void InputField::DeleteSelection() {
    if (!hasSelection()) return;
    // The anchor is the end that stays put while selecting and may lie on either side of the
    // caret.
    int a = std::min(_anchor, _caret), b = std::max(_anchor, _caret);
    Replace(a, b, "");
    _caret = _anchor = a;
}

void InputField::ChangedByUser() {
    _blinkStart = Time::unscaledTime();
    onValueChanged.Invoke(_text);
}

void InputField::TypeText(std::string_view utf8) {
    if (readOnly || utf8.empty()) return;
    std::string old = _text;
    // Goes before the filter, so that the limit and the dot are checked against the text that
    // remains.
    DeleteSelection();
    std::string add = Filter(utf8, _caret, _text);
    if (!add.empty()) {
        Replace(_caret, _caret, add);
        _caret += int(Utf8::Length(add));
        _anchor = _caret;
    }
    // Typing the same text over a selection changes nothing and raises no event.
    if (_text != old) ChangedByUser();
}

void InputField::PressKey(KeyCode key, bool shift, bool control) {
    const int n = int(Utf8::Length(_text));
    auto move = [&](int to) {
        // A plain arrow with a selection jumps to its edge instead of moving one step: for 2..5,
        // left gives 2 and right gives 5.
        if (hasSelection() && !shift && (key == KeyCode::LeftArrow || key == KeyCode::RightArrow)) {
            _caret = key == KeyCode::LeftArrow ? std::min(_anchor, _caret) : std::max(_anchor, _caret);
        } else {
            _caret = std::clamp(to, 0, n);
        }
        // With shift the anchor stays behind, which extends the selection.
        if (!shift) _anchor = _caret;
        _blinkStart = Time::unscaledTime();
    };
    switch (key) {
        case KeyCode::Backspace:
        case KeyCode::Delete: {
            if (readOnly) return;
            std::string old = _text;
            if (hasSelection())
                DeleteSelection();
            else if (key == KeyCode::Backspace && _caret > 0) {
                Replace(_caret - 1, _caret, "");
                _anchor = --_caret;
            } else if (key == KeyCode::Delete && _caret < n) {
                Replace(_caret, _caret + 1, "");
            }
            if (_text != old) ChangedByUser();
            break;
        }
        case KeyCode::LeftArrow:
            move(_caret - 1);
            break;
        case KeyCode::RightArrow:
            move(_caret + 1);
            break;
        case KeyCode::Home:
        case KeyCode::UpArrow:
            move(0);
            break;
        case KeyCode::End:
        case KeyCode::DownArrow:
            move(n);
            break;
        case KeyCode::A:
            if (control) SelectAll();
            break;
        case KeyCode::Return:
        case KeyCode::KeypadEnter:
            // Return is a character here; in the other line types it falls through and ends the
            // edit like Escape.
            if (lineType == LineType::MultiLineNewline) {
                TypeText("\n");
                break;
            }
            [[fallthrough]];
        case KeyCode::Escape: {
            // The edit ends; the text stays as typed (the back key closes the keyboard).
            DeactivateInputField();
            EventSystem& es = EventSystem::current();
            // An onEndEdit listener may have selected another object by now, and that selection
            // must stay.
            if (es.currentSelectedGameObject() == gameObject()) es.SetSelectedGameObject(nullptr);
            break;
        }
        default:
            break;
    }
}

void InputField::ActivateInputField() {
    if (_focused || !IsInteractable() || !isActiveAndEnabled()) return;
    // Set before the selection call below: if that leads back here through OnSelect, the guard
    // above returns at once.
    _focused = true;
    int n = int(Utf8::Length(_text));
    _caret = n;
    _anchor = onFocusSelectAll ? 0 : n;
    _blinkStart = Time::unscaledTime();
    _composition.clear();
    Input::State().SetTextInputWanted(true);
    EventSystem::current().SetSelectedGameObject(gameObject());
    UpdateDisplay();
}

void InputField::DeactivateInputField() {
    // Keys, deselection and disabling can all end the same edit; this makes onEndEdit fire once
    // per focus.
    if (!_focused) return;
    _focused = false;
    _composition.clear();
    _anchor = _caret;
    _drawStart = 0;
    // The service may be absent at this point, so it is looked up and tested.
    if (InputState* s = Engine::FindService<InputState>()) s->SetTextInputWanted(false);
    UpdateDisplay();
    // Comes last, so listeners find the focus, the composition and the display already settled.
    onEndEdit.Invoke(_text);
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    Selectable::OnDeselect(eventData);
    DeactivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    // Taken before the base call, during which the field may gain focus. A press that brings focus
    // keeps the caret or full selection set by ActivateInputField; a press on a focused field
    // moves the caret.
    bool wasFocused = _focused;
    Selectable::OnPointerDown(eventData);
    if (wasFocused && _focused) {
        _caret = _anchor = CaretFromScreen(eventData.position);
        _blinkStart = Time::unscaledTime();
    }
}

void InputField::OnPointerClick(PointerEventData&) {}

void InputField::OnUpdateSelected(BaseEventData&) {
    if (!_focused) return;
    InputState& s = Input::State();
    // Text goes in before the keys, so a Return in the same frame ends the edit with that text
    // included.
    if (!s.textThisFrame().empty()) TypeText(s.textThisFrame());
    _composition = readOnly ? std::string() : Utf8::Sanitize(s.composition());
    bool shift = s.Key(KeyCode::LeftShift) || s.Key(KeyCode::RightShift);
    bool control = s.Key(KeyCode::LeftControl) || s.Key(KeyCode::RightControl);
    for (KeyCode k : {KeyCode::Backspace, KeyCode::Delete, KeyCode::LeftArrow, KeyCode::RightArrow,
                      KeyCode::Home, KeyCode::End, KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::A,
                      KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Escape}) {
        // Without control, A is an ordinary letter and arrives as text.
        if (k == KeyCode::A && !control) continue;
        // Replays the strokes counted for this key and stops as soon as one of them ends the edit.
        for (int i = s.KeyStrokes(k); i > 0 && _focused; --i) PressKey(k, shift, control);
    }
}

std::string InputField::DisplayText() const {
    std::string shown;
    if (contentType == ContentType::Password || contentType == ContentType::Pin) {
        // One star per code point keeps caret positions valid in the masked text.
        for (size_t i = Utf8::Length(_text); i > 0; --i) shown += '*';
    } else {
        shown = _text;
    }
    if (_focused && !_composition.empty()) {
        auto b = Utf8::Boundaries(shown);
        size_t at = b[size_t(std::clamp(_caret, 0, int(b.size()) - 1))];
        shown.insert(at, _composition);
    }
    return shown;
}

int InputField::displayCaret() const {
    int c = _caret;
    if (_focused && !_composition.empty()) {
        int len = int(Utf8::Length(_composition));
        // With the caret at 2 and a composition of 3, a cursor of 1 gives 3, while 0 counts as
        // unreported and gives 5.
        c += std::clamp(Input::State().compositionCursor(), 0, len);
        if (Input::State().compositionCursor() == 0) c += len;  // IMEs that do not report one
    }
    return c;
}

void InputField::EnsureCaret() {
    Text* t = textComponent.get();
    // Runs on each LateUpdate, so the caret is made once a text is there and not again while it
    // lives.
    if (_caretGraphic || !t) return;
    // A sibling of the text, so the anchors LateUpdate copies are measured against the same
    // parent.
    Transform* parent = t->transform()->parent();
    SceneObject* o = Engine::CreateObject(gameObject()->name + " Caret", parent);
    o->layer = gameObject()->layer;
    o->transform()->SetSiblingIndex(t->transform()->GetSiblingIndex());
    RectTransform::Ensure(o);
    auto* caret = o->AddComponent<InputFieldCaret>();
    caret->owner = this;
    _caretGraphic = caret;
}

void InputField::UpdateDisplay() {
    Text* t = textComponent.get();
    if (!t) return;
    std::string shown = DisplayText();
    // A single line wider than the field scrolls so the caret stays in view.
    if (lineType == LineType::SingleLine && _focused) {
        float s = _lastPixelScale > 0.f ? _lastPixelScale : 1.f;
        int px = std::max(1, int(std::lround(float(t->fontSize) * s)));
        std::vector<float> x = FontProvider::Active().CaretOffsets(shown, px);
        // Scaled to pixels, the unit of the caret offsets it is compared with.
        float w = t->rectTransform()->rect().width * s;
        int n = int(x.size()) - 1;
        int c = std::clamp(displayCaret(), 0, std::max(0, n));
        if (n <= 0 || x.back() <= w) {
            _drawStart = 0;
        } else {
            // Starts from the last position, so the view need not move while the caret stays
            // inside it. With glyphs 10 wide, room for 45 and the caret at 7, a start of 0 moves
            // to 3 and characters 3 to 6 are shown.
            _drawStart = std::clamp(_drawStart, 0, n);
            if (c < _drawStart) _drawStart = c;
            while (_drawStart < c && x[size_t(c)] - x[size_t(_drawStart)] > w) ++_drawStart;
            int end = _drawStart;
            while (end < n && x[size_t(end + 1)] - x[size_t(_drawStart)] <= w) ++end;
            shown = Substr(shown, _drawStart, end);
        }
    } else {
        _drawStart = 0;
    }
    t->text = shown;
    if (Graphic* p = placeholder.get()) p->SetEnabled(_text.empty() && _composition.empty());
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    EnsureCaret();
    UpdateDisplay();
    Text* t = textComponent.get();
    if (InputFieldCaret* caret = _caretGraphic.get(); caret && t) {
        // The caret lives in the text's local space.
        RectTransform* src = t->rectTransform();
        RectTransform* dst = caret->rectTransform();
        dst->SetAnchors(src->anchorMin(), src->anchorMax());
        dst->SetPivot(src->pivot());
        dst->SetSizeDelta(src->sizeDelta());
        dst->SetAnchoredPosition(src->anchoredPosition());
        caret->transform()->SetLocalRotation(t->transform()->localRotation());
        caret->transform()->SetLocalScale(t->transform()->localScale());
    }
    if (_focused) {
        auto corners = RectTransform::Ensure(gameObject())->GetWorldCorners();
        if (Canvas* c = Canvas::Of(gameObject())) {
            // Opposite corners; the minimum and the absolute difference give a proper rectangle
            // whichever comes first.
            Vector2 a = c->WorldToScreen(corners[0]), b = c->WorldToScreen(corners[2]);
            Input::State().SetTextInputRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                                            std::fabs(b.y - a.y));
        }
    }
}

int InputField::CaretFromScreen(Vector2 screen) {
    Text* t = textComponent.get();
    Canvas* canvas = Canvas::Of(gameObject());
    if (!t || !canvas) return int(Utf8::Length(_text));
    Vector2 local;
    // A transform that cannot be inverted leaves the caret where it is.
    if (!canvas->LocalToScreen(t->transform()).Invert(screen, local)) return _caret;
    const Text::Layout& layout = t->LayoutFor(_lastPixelScale);
    if (layout.lines.empty()) return 0;
    // The line under the point (or the nearest), then the nearest caret stop on it.
    size_t best = 0;
    float bestDist = 1e30f;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        // y runs up here, so the middle of a line is half a height below its top.
        float mid = layout.lines[i].topLeft.y - layout.lineHeight * 0.5f;
        float d = std::fabs(local.y - mid);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    const Text::Line& line = layout.lines[best];
    std::string_view shown(t->text);
    std::string_view lineText = shown.substr(line.begin, line.end - line.begin);
    std::vector<float> x = FontProvider::Active().CaretOffsets(lineText, layout.pixelSize);
    int stop = 0;
    float nearest = 1e30f;
    for (size_t i = 0; i < x.size(); ++i) {
        // Offsets are in layout pixels; the layout's scale brings them to the text's local units.
        float d = std::fabs(line.topLeft.x + x[i] * layout.scale - local.x);
        if (d < nearest) {
            nearest = d;
            stop = int(i);
        }
    }
    // line.begin is a byte offset, while the caret counts code points.
    int before = int(Utf8::Length(shown.substr(0, line.begin)));
    // The shown text may be scrolled: a start of 3, nothing before the line and stop 2 give
    // position 5.
    int cp = _drawStart + before + stop;
    // The shown text can include a composition and so be longer than _text.
    return std::clamp(cp, 0, int(Utf8::Length(_text)));
}
