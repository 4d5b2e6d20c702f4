#pragma once
#include "platform/scene/Scene.h"

// Switches a pooled effect off once its particle system's main duration has passed, which frees
// it for the pool. Re-enabling restarts the wait.
class DisableParticlesOnComplete : public Component {
public:
    void OnEnable() override;

private:
    Routine WaitAndDisable(float seconds);
};
