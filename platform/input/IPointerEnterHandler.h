#pragma once
#include "platform/input/PointerEventData.h"

// Receives the pointer entering the element (hover, or a finger going down on it).
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
