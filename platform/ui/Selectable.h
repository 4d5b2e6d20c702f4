#pragma once
#include "platform/input/IDeselectHandler.h"
#include "platform/input/IPointerDownHandler.h"
#include "platform/input/IPointerEnterHandler.h"
#include "platform/input/IPointerExitHandler.h"
#include "platform/input/IPointerUpHandler.h"
#include "platform/input/ISelectHandler.h"
#include "platform/scene/Scene.h"
#include "platform/ui/ColorBlock.h"

class Graphic;
class RectTransform;

// Base of the controls (buttons, toggles, text fields, drop-downs): tracks hover, press and
// selection, and tints its target graphic for the state (a pressed and a disabled look). A
// control is interactable only if its own flag and every canvas group above it allow it.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // defaults to the graphic on the same object

    RectTransform* rectTransform() const;
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return _pointerInside; }
    bool isPointerDown() const { return _pointerDown; }
    // Makes this the event system's selected object.
    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    Graphic* Target() const;
    // Applies the tint for the current state; instant skips the fade.
    void ApplyState(bool instant);
    bool _hasSelection = false;

private:
    bool _pointerInside = false;
    bool _pointerDown = false;
};
