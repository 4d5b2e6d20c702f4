#pragma once
#include "platform/input/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

class Graphic;

// An on/off switch: a tap flips it; its check mark graphic shows while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;  // the check mark
    UiEvent<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(PointerEventData& eventData) override;
    void LateUpdate() override;

private:
    bool _isOn = true;
};
