#pragma once
#include <vector>

#include "platform/scene/Scene.h"

class ScrollRect;

// Scale settings of the skin strip, kept with the layout; it only finds the scroll view it
// belongs to (four levels up) before its first frame.
class SkinCarouselSizer : public Component {
public:
    float m_CenterScale = 1.f;
    float m_BorderScale = 0.7f;
    // Scale across the strip, from the middle (0) to the border (1), as points of a curve.
    std::vector<float> m_ScalingCurve{1.f, 0.7f};

    void Start() override;
    ScrollRect* scrollView() const { return _scrollView.get(); }

private:
    Ref<ScrollRect> _scrollView;
};
