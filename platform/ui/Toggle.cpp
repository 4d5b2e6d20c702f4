/*
 * Keeps an on/off value that left clicks flip, while LateUpdate fades the check mark to match, so
 * the setters never touch the graphic.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

void Toggle::SetIsOn(bool value) {
    // Setting the current value again is silent, so listeners hear only real changes.
    if (value == _isOn) return;
    _isOn = value;
    onValueChanged.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    _isOn = value;
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    if (Graphic* g = graphic.get()) g->CrossFadeColor(_isOn ? Color::white() : Color::clear(), 0.1f);
}
