#pragma once
#include "platform/scene/Scene.h"

// One-time upgrade of settings written by older editions.
class Migration : public Component {
public:
    void Awake() override;
};
