#pragma once
#include <functional>
#include <utility>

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

    // Told of every press that runs its listeners, just before they run (the game's click
    // sound). One hook at a time; nullptr removes it.
    static void SetPressHook(std::function<void(Button*)> hook) { _pressHook = std::move(hook); }

private:
    static inline std::function<void(Button*)> _pressHook;
};
