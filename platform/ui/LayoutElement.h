#pragma once
#include "platform/scene/Scene.h"

// Overrides the size a layout group gives this element (negative: not set), or keeps the
// element out of the layout.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1.f;
    float preferredHeight = -1.f;
    float flexibleWidth = -1.f;  // > 0: takes a share of the spare room
    float flexibleHeight = -1.f;
};
