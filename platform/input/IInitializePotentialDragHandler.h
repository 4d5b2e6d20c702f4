#pragma once
#include "platform/input/PointerEventData.h"

// Told when a drag may start (the pointer went down); a scroll view stops its inertia here.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
