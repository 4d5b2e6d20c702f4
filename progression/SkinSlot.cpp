/*
 * Ticks, wears and ranks the skin of a collection slot through the shared InventoryManager;
 * without one, the tick is hidden, nothing is worn and the level is 0.
 */
#include "progression/SkinSlot.h"

#include "progression/InventoryManager.h"
#include "progression/SkinSwitches.h"

void SkinSlot::Refresh() {
    InventoryManager* inventory = InventoryManager::instance.get();
    SkinParameter::Skin* worn = inventory ? inventory->GetCurrentSkin() : nullptr;
    if (SceneObject* tick = Tick.get()) tick->SetActive(skin && worn && skin->id == worn->id);
}

void SkinSlot::UseSkin() {
    InventoryManager* inventory = InventoryManager::instance.get();
    if (!skin || !inventory) return;
    if (skin->unlocked || SkinSwitches::AllSkinsOwned()) inventory->UseSkin(skin->id);
}

// Compares pointers, not ids, so `skin` must point at the inventory's own record. 0 means no skin,
// no inventory or not in the list.
int SkinSlot::GetLevel() const {
    InventoryManager* inventory = InventoryManager::instance.get();
    if (!skin || !inventory) return 0;
    const auto& list = inventory->GetSkinList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == skin) return int(i) + 1;
    return 0;
}
