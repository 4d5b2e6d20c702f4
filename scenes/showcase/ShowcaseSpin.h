#pragma once
#include "core/types/Vector3.h"
#include "platform/scene/Scene.h"

// Turns its object at a steady rate (degrees per second about each local axis).
class ShowcaseSpin : public Component {
public:
    Vector3 degreesPerSecond{0.f, 45.f, 0.f};
    void Update() override { transform()->Rotate(degreesPerSecond * Time::deltaTime()); }
};
