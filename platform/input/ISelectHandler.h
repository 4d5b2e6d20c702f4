#pragma once
#include "platform/input/BaseEventData.h"

// Told when the element becomes the event system's selected object.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
