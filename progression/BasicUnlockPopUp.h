#pragma once
#include "platform/scene/Scene.h"
#include "progression/SkinParameter.h"

class SpriteRenderer;

// A world-space picture of the new skin's icon.
class BasicUnlockPopUp : public Component {
public:
    Ref<SpriteRenderer> IconRenderer;
    void Set(SkinParameter::Skin* skin);
};
