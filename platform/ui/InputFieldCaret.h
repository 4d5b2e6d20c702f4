#pragma once
#include "platform/ui/Graphic.h"

class InputField;

// Draws an input field's caret and selection highlight; lives on a child the field creates
// just below its text, sized like the text.
class InputFieldCaret : public Graphic {
public:
    InputFieldCaret() { raycastTarget = false; }
    Ref<InputField> owner;
    void Draw(UiDrawContext& ctx) override;
};
