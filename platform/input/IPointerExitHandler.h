#pragma once
#include "platform/input/PointerEventData.h"

// Receives the pointer leaving the element.
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
