#pragma once
#include "platform/scene/Scene.h"
#include "progression/SkinParameter.h"

// One slot of the skin collection: the skin it shows and the tick on the worn one.
class SkinSlot : public Component {
public:
    SkinParameter::Skin* skin = nullptr;
    Ref<SceneObject> Tick;

    // Tick shown on the worn skin's slot only.
    void Refresh();
    // Wears the slot's skin if it is owned (or every skin counts as owned).
    void UseSkin();
    // The skin's catalogue position, from 1.
    int GetLevel() const;
};
