/*
 * Forwards the skin to the current inventory and does nothing without one.
 */
#include "progression/InventoryUnlock.h"

#include "progression/InventoryManager.h"

void InventoryUnlock::SkinUnlocked(SkinParameter::Skin* skin) {
    if (InventoryManager* inventory = InventoryManager::instance.get()) inventory->SkinUnlocked(skin);
}
