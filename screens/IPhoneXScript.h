#pragma once
#include <vector>

#include "platform/scene/Scene.h"

class Camera;
class RectTransform;

// On screens narrower than 1:2, widens the camera's view and shrinks the listed UI content so
// nothing is cut off at the top and bottom.
class IPhoneXScript : public Component {
public:
    static constexpr float kTallAspect = 0.5f;
    static constexpr float kCameraFactor = 1.214f;

    float canvasScale = 0.9f;
    std::vector<Ref<RectTransform>> canvasContent;
    Ref<Camera> mainCamera;

    void Start() override;
};
