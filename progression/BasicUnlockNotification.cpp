/*
 * Fills the banner's picture and text from one skin. A null skin leaves both as they were, and an
 * unset image or text is skipped.
 */
#include "progression/BasicUnlockNotification.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Achievement.h"
#include "progression/AchievementManager.h"

void BasicUnlockNotification::Set(SkinParameter::Skin* skin) {
    if (!skin) return;
    if (Image* image = IconRenderer.get()) image->sprite = skin->icon;
    if (Text* text = Description.get()) {
        Achievement* a = nullptr;
        if (AchievementManager* am = AchievementManager::instance.get())
            a = am->GetAchievementForSkin(skin->id);
        text->text = a ? a->GetDescription() : std::string();
    }
}
