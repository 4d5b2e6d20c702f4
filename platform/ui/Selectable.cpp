/*
 * Turns pointer and selection events into three flags and a tint on the target graphic. Each
 * handler changes its flag and calls ApplyState, which works out the state afresh from the flags
 * and interactability, so no state is stored that could go stale. Select only asks the event
 * system; the flag itself changes in OnSelect and OnDeselect.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

RectTransform* Selectable::rectTransform() const {
    return RectTransform::Ensure(gameObject());
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(gameObject());
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

// The order is the priority: disabled hides everything, and a press beats selection, which beats
// hover. A press dragged off the control no longer shows as pressed, but does again if the pointer
// returns while held.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown && _pointerInside) return SelectionState::Pressed;
    if (_hasSelection) return SelectionState::Selected;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyState(bool instant) {
    Graphic* g = Target();
    if (!g) return;
    if (transition == Transition::None) {
        // White at once replaces a tint left from ColorTint.
        g->CrossFadeColor(Color::white(), 0.f);
        return;
    }
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.f : colors.fadeDuration);
}

void Selectable::Select() {
    if (!IsInteractable()) return;
    EventSystem::current().SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    // Other buttons are ignored here and in OnPointerUp, so releasing the right button does not
    // end a left press.
    if (eventData.button != PointerButton::Left) return;
    if (IsInteractable()) Select();
    // Recorded even when not interactable; IsInteractable masks it in the state.
    _pointerDown = true;
    ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    _pointerDown = false;
    ApplyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    ApplyState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    ApplyState(false);
}

void Selectable::OnSelect(BaseEventData&) {
    _hasSelection = true;
    ApplyState(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    _hasSelection = false;
    ApplyState(false);
}

void Selectable::OnEnable() {
    // No fade, so the control appears in its proper colour.
    ApplyState(true);
}

void Selectable::OnDisable() {
    // Cleared before the tint is applied, or the control would keep its pressed or hover look.
    _pointerDown = _pointerInside = _hasSelection = false;
    ApplyState(true);
}

// Interactable flags and canvas groups change without telling anyone: follow them each frame.
void Selectable::LateUpdate() {
    // Calls CrossFadeColor every frame, even when the colour is unchanged.
    ApplyState(false);
}
