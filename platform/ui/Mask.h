#pragma once
#include "platform/scene/Scene.h"

// Clips the children to this element's rectangle; showMaskGraphic false hides the element's own
// graphic (it still counts for ray casts).
class Mask : public Component {
public:
    bool showMaskGraphic = true;
};
