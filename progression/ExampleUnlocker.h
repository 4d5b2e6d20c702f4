#pragma once
#include "progression/InventoryUnlock.h"

// The hook the game installs: announces every unlock the usual way.
class ExampleUnlocker : public InventoryUnlock {
public:
    void SkinUnlocked(SkinParameter::Skin* skin) override { InventoryUnlock::SkinUnlocked(skin); }
};
