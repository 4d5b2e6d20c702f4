#pragma once
#include "platform/input/PointerEventData.h"

// Receives the press of a pointer on the element; needed to receive the up and click that follow.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
