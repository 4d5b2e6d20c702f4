#pragma once
#include "platform/input/PointerEventData.h"

// Receives the start of a drag once the pointer moved past the drag threshold.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
