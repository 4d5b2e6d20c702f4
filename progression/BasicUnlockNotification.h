#pragma once
#include "platform/scene/Scene.h"
#include "progression/SkinParameter.h"

class Image;
class Text;

// The banner (and the pop-up's text) for a new skin: its icon and what earned it.
class BasicUnlockNotification : public Component {
public:
    Ref<Image> IconRenderer;
    Ref<Text> Description;

    // Icon = the skin's icon; text = the description of the achievement that unlocks it (empty
    // when none does).
    void Set(SkinParameter::Skin* skin);
};
