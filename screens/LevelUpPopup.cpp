/*
 * Both ways out end in Dismiss, which hides the pop-up and puts the unfilled level pattern back
 * into its text.
 */
#include "screens/LevelUpPopup.h"

#include "core/Phrases.h"
#include "platform/ui/Text.h"
#include "screens/UIManager.h"

void LevelUpPopup::Dismiss() {
    gameObject()->SetActive(false);
    if (Text* t = Level.get())
        t->text = Phrases::TryGetTranslation("_LEVLE_UP_LVL_TXT").value_or("Level {X}");
}

void LevelUpPopup::Equip() {
    if (UIManager* ui = UIManager::Instance.get()) ui->EquipSkin(_skinId);
    Dismiss();
}
