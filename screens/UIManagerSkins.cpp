// The screen controller's part in the skins: what the inventory is told and what it tells back.
#include "progression/InventoryManager.h"
#include "progression/SkinSwitches.h"
#include "screens/UIManager.h"

void UIManager::DisplayHomeSelectedSkin() {
    // The home screen's preview of the worn skin comes with the skin menu; the badge and the
    // wearer's colours follow the inventory already.
}

void UIManager::SetInventoryOnMenu(bool onMenu) {
    if (InventoryManager* inventory = InventoryManager::instance.get()) inventory->SetIsOnMenu(onMenu);
}

void UIManager::EquipSkin(const std::string& skinId) {
    InventoryManager* inventory = InventoryManager::instance.get();
    if (inventory && inventory->HasSkin(skinId)) inventory->UseSkin(skinId);
}

void UIManager::SetSkinNotif(bool value) {
    _skinNotif = value;
    if (SkinSwitches::SkinsOn() && !SkinSwitches::CoinsOn())
        if (SceneObject* badge = references.SkinButtonNotif.get()) badge->SetActive(value);
}

bool UIManager::WearsDefaultSkin() const {
    InventoryManager* inventory = InventoryManager::instance.get();
    SkinParameter::Skin* worn = inventory ? inventory->GetCurrentSkin() : nullptr;
    return !worn || worn->id == InventoryManager::CUBE;
}
