/*
 * Fills one row of the level list from its map and the stored best result. Level and Index must be
 * set first; SetData then loads the icon once and hands over to UpdateData, which can be repeated
 * whenever the row is shown. UpdateData branches on the map's unlocked flag, then writes the
 * percentage and bar fills for both cases. The best picture is held by the row and its image until
 * ReleasePicture clears both.
 */
#include "screens/LevelListSlot.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "arena/MapsManager.h"
#include "core/StoredData.h"
#include "platform/log/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/LevelList.h"
#include "services/LocalizationManager.h"
#include "services/SpriteResources.h"

namespace {

void Show(const Ref<SceneObject>& o, bool on) {
    // Empty references are skipped, so a row may leave out any of these pieces.
    if (SceneObject* s = o.get()) s->SetActive(on);
}
template <class C>
void ShowOf(const Ref<C>& c, bool on) {
    if (C* p = c.get()) p->gameObject()->SetActive(on);
}

}  // namespace

void LevelListSlot::SetData() {
    if (Image* icon = references.Icon.get(); icon && Level && !Level->m_LevelIcon.empty())
        icon->sprite = SpriteResources::Load(Level->m_LevelIcon);
    UpdateData();
}

void LevelListSlot::UpdateData() {
    if (!Level) return;
    // Each showing: a language switched on the home screen reaches the name too.
    if (Text* name = references.NameText.get()) name->text = LevelList::MapName(*Level);
    // Hidden first, so the picture appears only if this pass manages to load it.
    ShowOf(references.IconBest, false);
    const float best = MapsManager::GetBestForLevel(Index);
    const bool open = Level->m_Unlocked;
    Image* icon = references.Icon.get();
    if (icon) icon->color.a = open ? 1.f : 0.6f;
    if (::Button* b = references.Button.get()) b->interactable = open;
    Show(references.BestBarContainer, open);
    ShowOf(references.BestText, open);

    if (open) {
        ShowOf(references.TextUnlock, false);
        Show(references.TextUnlockUnknow, false);
        if (best > 0.f) {
            std::string file = LevelList::PicturePath(*Level);
            // With an error code, a failed file check counts as no picture instead of throwing.
            std::error_code ec;
            if (!file.empty() && std::filesystem::exists(file, ec)) {
                // Read from disk on each pass, so a picture saved since the last showing is picked
                // up.
                _picture = Texture2D::LoadPNG(file);
                if (Image* pic = references.IconBest.get(); pic && _picture) {
                    pic->sprite = Sprite::Create(_picture);
                    pic->gameObject()->SetActive(true);
                }
            }
            // The colours the best was made in; a best stored without them keeps the row's own.
            if (Settings::HasKey(StoredData::ColorShadowForLevel(Index))) {
                Color shadow = MapsManager::GetBestColorShadowForLevel(Index);
                if (Text* t = references.BestText.get()) t->color = shadow;
                if (Image* i = references.BestBarShadow.get()) i->color = shadow;
            }
            if (Settings::HasKey(StoredData::ColorForLevel(Index)))
                if (Image* i = references.BestBarFill.get())
                    i->color = MapsManager::GetBestColorForLevel(Index);
        }
        // Crowns need the full map, a best of 100 or more.
        Show(references.Crowns, best >= 100.f);
        if (RectTransform* limit = references.Limit.get()) {
            // Only the furthest unlocked map carries the marker, since its share is the one that
            // opens the next. It sits one point past the unlock value: for 51, 52 / 100 * 307 -
            // 153.5 gives x = 6.14.
            bool last = Index == MapsManager::LastUnlockLevel();
            limit->gameObject()->SetActive(last);
            if (last)
                limit->SetAnchoredPosition({(Level->m_UnlockValue + 1.f) / 100.f * kBarWidth + kBarLeft,
                                            limit->anchoredPosition().y});
        }
    } else {
        Show(references.Crowns, false);
        // Only the map right after the last unlocked one tells its condition: if that is index 3,
        // row 4 shows the sentence and row 5 the unknown label.
        const bool unknown = Index > MapsManager::LastUnlockLevel() + 1;
        Show(references.TextUnlockUnknow, unknown);
        ShowOf(references.TextUnlock, !unknown);
        if (Text* t = references.TextUnlock.get(); t && !unknown)
            t->text = LevelList::UnlockSentence(Level->m_UnlockValue);
    }

    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f%%", static_cast<double>(best));
    if (Text* t = references.BestText.get()) t->text = buffer;
    // Fill runs from 0 to 1 while the best is a percentage, so 45.5 fills 0.455 of the bar.
    if (Image* i = references.BestBarFill.get()) i->SetFillAmount(best / 100.f);
    if (Image* i = references.BestBarShadow.get()) i->SetFillAmount(best / 100.f);
}

void LevelListSlot::SelectLevel() {
    LevelList::Select(Index);
}

void LevelListSlot::ReleasePicture() {
    if (Image* pic = references.IconBest.get()) {
        // The sprite was created from the texture, so both references are dropped; clearing
        // _picture alone would leave the image holding its sprite.
        pic->sprite.reset();
        pic->gameObject()->SetActive(false);
    }
    _picture.reset();
}
