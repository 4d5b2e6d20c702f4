#pragma once
#include "platform/scene/Scene.h"

// Sizes its element to what its content needs: the layout group on the same object, or the
// text on it. Scroll view contents use it so that they grow with their rows.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Fit();
};
