#pragma once
#include "platform/scene/Scene.h"

// Turns a shown skin model about its own vertical axis (the model's up, the world's -z).
class SkinSpinner : public Component {
public:
    float degreesPerSecond = 50.f;
    void Update() override;
};
