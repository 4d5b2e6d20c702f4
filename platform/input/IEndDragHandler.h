#pragma once
#include "platform/input/PointerEventData.h"

// Receives the release that ends a drag.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
