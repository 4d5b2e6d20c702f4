#pragma once
#include "platform/input/PointerEventData.h"

// Receives a press and release on the same element that did not turn into a drag.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
