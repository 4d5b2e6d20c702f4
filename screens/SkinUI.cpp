/*
 * Writes the owned and total skin counts into a label and a bar, and each frame redraws them only
 * if the owned count differs from the one last shown.
 */
#include "screens/SkinUI.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/InventoryManager.h"

void SkinUI::Update() {
    InventoryManager* inventory = InventoryManager::instance.get();
    if (inventory && inventory->GetPlayerSkinList().size() != _shownOwned) Refresh();
}

void SkinUI::Refresh() {
    InventoryManager* inventory = InventoryManager::instance.get();
    size_t owned = inventory ? inventory->GetPlayerSkinList().size() : 0;
    _shownOwned = owned;
    size_t total = inventory ? inventory->GetSkinList().size() : 0;
    if (Text* t = skinProgressText.get()) t->text = std::to_string(owned) + " / " + std::to_string(total);
    // An empty skin list gives an empty bar instead of a division by zero; 3 of 12 fills it to
    // 0.25.
    if (Image* bar = skinProgressBar.get()) bar->SetFillAmount(total ? float(owned) / float(total) : 0.f);
}
