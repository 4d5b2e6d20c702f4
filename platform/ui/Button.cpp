/*
 * Turns a left-button click into a press: checks first, then the shared hook, then the listeners.
 */
#include "platform/ui/Button.h"

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (_pressHook) _pressHook(this);
    onClick.Invoke();
}
