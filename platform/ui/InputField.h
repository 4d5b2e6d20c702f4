#pragma once
#include <string>
#include <string_view>

#include "platform/input/IPointerClickHandler.h"
#include "platform/input/IUpdateSelectedHandler.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

class Text;
class Graphic;
class InputFieldCaret;

// An editable text. A tap focuses it (and opens the platform's text input and IME); typed and
// composed text goes in at the caret, backspace/delete/arrows/home/end edit, return ends the edit
// of a single-line field, and so does a tap elsewhere. Positions (caret, selection) count code
// points, so Chinese text edits character by character.
class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin
    };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // code points; 0 = no limit
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    bool onFocusSelectAll = true;
    float caretBlinkRate = 0.85f;  // blinks per second
    float caretWidth = 2.f;        // screen pixels
    Color caretColor{0.2f, 0.2f, 0.25f, 1.f};
    Color selectionColor{0.66f, 0.81f, 1.f, 0.75f};

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return _text; }
    // Sets the text through the field's rules (limit, content type, one line), telling listeners.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);

    bool isFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    int caretPosition() const { return _caret; }
    void SetCaretPosition(int position);
    int selectionAnchorPosition() const { return _anchor; }
    int selectionFocusPosition() const { return _caret; }
    void SelectAll();
    bool hasSelection() const { return _anchor != _caret; }

    // Editing as the keyboard drives it (also for tests): typed text and single editing keys.
    void TypeText(std::string_view utf8);
    void PressKey(KeyCode key, bool shift = false, bool control = false);

    // What the text component shows (masking, the IME composition at the caret).
    std::string DisplayText() const;
    // The caret's place in DisplayText (code points) and the composition's span there.
    int displayCaret() const;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnDisable() override;
    void LateUpdate() override;

    // Caret blink phase restarts on every edit so the caret is visible while typing.
    double blinkStart() const { return _blinkStart; }
    const std::string& composition() const { return _composition; }
    int drawStart() const { return _drawStart; }

private:
    friend class InputFieldCaret;
    void EnsureCaret();
    std::string Filter(std::string_view in, int insertAt, const std::string& current) const;
    void Replace(int from, int to, std::string_view with);
    void DeleteSelection();
    void ChangedByUser();
    void UpdateDisplay();
    int CaretFromScreen(Vector2 screen);

    std::string _text;
    std::string _composition;
    int _caret = 0;
    int _anchor = 0;
    bool _focused = false;
    double _blinkStart = 0.0;
    int _drawStart = 0;  // first code point of the display shown in a scrolled single line
    Ref<InputFieldCaret> _caretGraphic;
    float _lastPixelScale = 1.f;
};
