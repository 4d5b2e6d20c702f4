#pragma once
#include "platform/scene/Scene.h"

// Removes a one-shot effect after its particle system's main duration (the particles' own
// lifetime is not added).
class DestroyParticlesOnComplete : public Component {
public:
    void Start() override;
};
