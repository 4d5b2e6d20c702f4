#pragma once
#include "platform/input/PointerEventData.h"

// Receives the mouse wheel over the element.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
