#pragma once
#include "platform/input/BaseEventData.h"

// Told when the element stops being the selected object.
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};
