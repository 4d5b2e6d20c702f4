#pragma once
#include "platform/input/PointerEventData.h"

// Receives the end of a drag released over this element.
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
