#pragma once
#include "platform/scene/Scene.h"
#include "progression/SkinParameter.h"

// The inventory's unlock hook: told about every unlock, also of a skin already owned. The base
// hands the skin to InventoryManager::SkinUnlocked, which announces it; without a hook
// installed nothing is announced.
class InventoryUnlock : public Component {
public:
    virtual void SkinUnlocked(SkinParameter::Skin* skin);
};
