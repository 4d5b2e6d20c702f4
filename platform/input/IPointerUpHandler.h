#pragma once
#include "platform/input/PointerEventData.h"

// Receives the release of a pointer that went down on the element, wherever it is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
