/*
 * Rebuilds the slots from the inventory, one per skin, with owned skins first. With coins on, each
 * group is sorted by price; otherwise owned skins keep the order they were gained in and the rest
 * follow the catalogue. Slots keep raw pointers to the inventory's records, so they must not be
 * used after it is gone.
 */
#include "progression/SkinList.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"
#include "progression/InventoryManager.h"
#include "progression/SkinSlot.h"
#include "progression/SkinSwitches.h"

void SkinList::Init() {
    for (const Ref<SkinSlot>& slot : slotList)
        if (SkinSlot* s = slot.get()) Engine::Destroy(s->gameObject());
    slotList.clear();
    InventoryManager* inventory = InventoryManager::instance.get();
    if (!inventory || !skinSlotPrefab) return;

    // Both lists are copies, so sorting them leaves the inventory's own order alone.
    std::vector<InventoryManager::SkinRef> all = inventory->GetSkinList();
    std::vector<InventoryManager::SkinRef> owned = inventory->GetPlayerSkinList();
    if (SkinSwitches::CoinsOn()) {
        auto byPrice = [](const InventoryManager::SkinRef& a, const InventoryManager::SkinRef& b) {
            return a->price < b->price;
        };
        std::stable_sort(all.begin(), all.end(), byPrice);
        // Owned skins in catalogue order before their price sort, so equal prices keep it too.
        std::vector<InventoryManager::SkinRef> ownedInCatalogue;
        for (const auto& s : inventory->GetSkinList())
            if (std::find(owned.begin(), owned.end(), s) != owned.end()) ownedInCatalogue.push_back(s);
        owned = ownedInCatalogue;
        std::stable_sort(owned.begin(), owned.end(), byPrice);
    }
    std::vector<InventoryManager::SkinRef> rows = owned;
    // With A 300, B 100, C 200 and D 100 in the catalogue and A and C owned, the coin order is C,
    // A, B, D.
    for (const auto& s : all)
        if (std::find(owned.begin(), owned.end(), s) == owned.end()) rows.push_back(s);

    for (const auto& s : rows) {
        SceneObject* o = Engine::Instantiate(skinSlotPrefab, transform());
        if (!o) continue;
        o->transform()->SetPosition(Vector3::zero());
        o->transform()->SetLocalScale(Vector3::one());
        if (RectTransform* rect = RectTransform::Ensure(o)) {
            Vector3 p = rect->anchoredPosition3D();
            rect->SetAnchoredPosition3D({p.x, p.y, 0.f});
        }
        SkinSlot* slot = o->GetComponent<SkinSlot>();
        // A prefab without a SkinSlot gets one here, so each created object has a slot to fill.
        if (!slot) slot = o->AddComponent<SkinSlot>();
        slot->skin = s.get();
        slotList.emplace_back(slot);
    }
}
