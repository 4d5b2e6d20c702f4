#pragma once
#include "platform/input/BaseEventData.h"

// Called every frame on the selected object (text fields read the keyboard here).
class IUpdateSelectedHandler {
public:
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};
