#pragma once
#include "platform/scene/Scene.h"

// The full-screen backdrop quad: a cream-to-mint gradient in its four vertex colours.
class Background : public Component {
public:
    void Start() override;
};
