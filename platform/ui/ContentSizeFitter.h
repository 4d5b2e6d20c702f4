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

private:
    // What it reads, found again only when the tree changes: fitters run every frame.
    class LayoutGroup* _group = nullptr;
    class Text* _text = nullptr;
    uint64_t _partsTree = ~uint64_t(0);
    class RectTransform* _rect = nullptr;
    uint64_t _rectTree = ~uint64_t(0);
};
