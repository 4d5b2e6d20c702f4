#pragma once
#include "platform/input/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

// A control that runs its click listeners when pressed and released over it, if interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // A click from code (keyboard submit, tests): the same checks as a tap.
    void Press();
};
