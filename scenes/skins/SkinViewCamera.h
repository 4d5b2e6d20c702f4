#pragma once
#include "platform/scene/Scene.h"

class Camera;

// Keeps the skin camera drawing only while a picture of it is on screen.
class SkinViewCamera : public Component {
public:
    Ref<Camera> camera;
    void OnEnable() override;
    void OnDisable() override;
};
