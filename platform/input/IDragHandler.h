#pragma once
#include "platform/input/PointerEventData.h"

// Receives every move of a drag in progress.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
