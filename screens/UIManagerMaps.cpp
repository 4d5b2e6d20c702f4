// The screen controller's maps-mode part: the level list, the unlock pop-up and the map picture.
#include <algorithm>
#include <filesystem>

#include "arena/MapsManager.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/DataFolder.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/LevelList.h"
#include "screens/LevelListSlot.h"
#include "screens/PictureCapture.h"
#include "screens/UIManager.h"
#include "services/SpriteResources.h"

namespace {

// Share of the maps open, as the maps button's bar shows it; a list of one map is full.
float OpenShare(int open, int total) {
    // The first map counts as the starting point, not as progress, so it is taken off both sides:
    // 3 open of 5 gives 2/4 = 0.5, and 1 of 5 gives 0. Raising open to at least 1 keeps the share
    // from going negative when nothing was counted, and a total of 0 or 1 skips the division by
    // zero and returns 1.
    return total > 1 ? float(std::max(open, 1) - 1) / float(total - 1) : 1.f;
}

// The pop-up's anchored height, tweened.
Tween AnchorY(RectTransform* rt, float end, float duration) {
    // Both lambdas hold a Ref and test it at each step, so a tween that outlives its pop-up reads
    // 0 and writes nothing. The setter reads x again each time, which leaves the horizontal
    // position free to change during the slide.
    Ref<RectTransform> ref(rt);
    return Tweens::Float(
        TweenTarget(rt), [ref] { return ref ? ref->anchoredPosition().y : 0.f; },
        [ref](float v) {
            if (ref) ref->SetAnchoredPosition({ref->anchoredPosition().x, v});
        },
        end, duration);
}

void FillBars(const UIManager::EditorReferences& r, float fill) {
    for (const Ref<SceneObject>& o : {r.MapsBtnBar, r.MapsBtnBarShadow})
        if (SceneObject* s = o.get())
            if (auto* image = s->GetComponent<Image>()) image->SetFillAmount(fill);
}

}  // namespace

// Rebuilds the rows from nothing: the old row objects are destroyed before their list is cleared,
// so calling it again doesn't leave duplicates. Without a maps manager, a content parent or a
// template it returns early and the existing rows stay as they are.
void UIManager::PopulateLevelList() {
    MapsManager* maps = MapsManager::Instance.get();
    Transform* content = references.LevelListContent.get();
    if (!maps || !content || !references.LevelSlot) return;
    for (Ref<LevelListSlot>& slot : _levelListSlots)
        if (LevelListSlot* s = slot.get()) Engine::Destroy(s->gameObject());
    _levelListSlots.clear();
    const auto levels = maps->GetLevelList();  // a copy: rows keep their maps
    int open = 0;
    for (size_t p = 0; p < levels.size(); ++p) {
        SceneObject* row = references.LevelSlot(content);
        LevelListSlot* slot = row ? row->GetComponent<LevelListSlot>() : nullptr;
        // A template without the slot component ends the whole build, since each later row would
        // come from the same template. Only the faulty row is destroyed; rows already added stay
        // listed, and the bars keep their former fill.
        if (!slot) {
            Log::Error("UIManager => the level slot template has no LevelListSlot");
            if (row) Engine::Destroy(row);
            return;
        }
        row->transform()->SetLocalPosition(Vector3::zero());
        row->transform()->SetLocalScale(Vector3::one());
        const int index = static_cast<int>(p);
        slot->Level = levels[p];
        slot->Index = index;
        slot->Level->m_UnlockValue = MapsManager::UnlockThreshold(index);
        // A map opens through the best result on the map before it. The index test comes first, so
        // the first map is open without a lookup for level -1.
        slot->Level->m_Unlocked =
            index == 0 || MapsManager::GetBestForLevel(index - 1) >= slot->Level->m_UnlockValue;
        if (slot->Level->m_Unlocked) ++open;
        slot->SetData();
        _levelListSlots.push_back(slot);
    }
    FillBars(references, OpenShare(open, static_cast<int>(levels.size())));
}

// Works out each row's lock state again at every showing, because a best result may have changed
// since the rows were built. It reuses the rows of PopulateLevelList and creates none, so an empty
// list stays empty.
void UIManager::ShowLevelList() {
    int open = 0;
    for (size_t p = 0; p < _levelListSlots.size(); ++p) {
        LevelListSlot* slot = _levelListSlots[p].get();
        if (!slot || !slot->Level) continue;
        const int prev = static_cast<int>(p) - 1;
        slot->Level->m_UnlockValue = static_cast<float>(prev + 50);
        slot->Level->m_Unlocked = p == 0 || MapsManager::GetBestForLevel(prev) >= slot->Level->m_UnlockValue;
        if (slot->Level->m_Unlocked) ++open;
        slot->UpdateData();
    }
    FillBars(references, OpenShare(open, static_cast<int>(_levelListSlots.size())));
    Show(references.LevelList, true);
    // Over every home element, whichever was built after it (the skins button is).
    if (SceneObject* list = references.LevelList.get()) list->transform()->SetAsLastSibling();
}

void UIManager::HideLevelList() {
    Show(references.LevelList, false);
    // The best pictures come back from their files the next time the list opens.
    for (Ref<LevelListSlot>& slot : _levelListSlots)
        if (LevelListSlot* s = slot.get()) s->ReleasePicture();
}

void UIManager::ShowMapUnlock(MapDatas* level) {
    Show(references.MapUnlockPanel, true);
    if (SceneObject* panel = references.MapUnlockPanel.get()) panel->transform()->SetAsLastSibling();
    RectTransform* popUp = references.MapUnlockPopUp.get();
    if (popUp) popUp->SetAnchoredPosition({popUp->anchoredPosition().x, -450.f});
    // A null level still shows the panel, with whatever icon and name it had before.
    if (level) {
        if (Image* logo = references.MapUnlockLogo.get(); logo && !level->m_LevelIcon.empty())
            logo->sprite = SpriteResources::Load(level->m_LevelIcon);
        if (Text* name = references.MapUnlockName.get()) name->text = LevelList::MapName(*level);
    }
    Button* button = references.MapUnlockButton.get();
    // The button stays off during the slide and comes back when the tween completes, or at once
    // when there is no pop-up to move.
    if (button) button->interactable = false;
    // A closing slide from HideMapUnlock may still be running; left alone, it would pull the
    // pop-up towards 450 and then switch off the panel just shown.
    _mapUnlockTween.Kill();
    if (popUp) {
        Ref<Button> b(button);
        _mapUnlockTween = AnchorY(popUp, 0.f, kPopUpDuration).SetEase(Ease::InBack).OnComplete([b] {
            if (b) b->interactable = true;
        });
    } else if (button) {
        button->interactable = true;
    }
    if (MapsManager* maps = MapsManager::Instance.get()) maps->NextLevel.reset();
}

void UIManager::HideMapUnlock() {
    if (Button* b = references.MapUnlockButton.get()) b->interactable = false;
    _mapUnlockTween.Kill();
    if (RectTransform* popUp = references.MapUnlockPopUp.get()) {
        Ref<SceneObject> panel = references.MapUnlockPanel;
        // The slide carries on in the direction it came from: in from -450 to 0, then out from 0
        // to 450. The panel is switched off only on completion, otherwise the movement would not
        // be seen.
        _mapUnlockTween = AnchorY(popUp, 450.f, kPopUpDuration).SetEase(Ease::InBack).OnComplete([panel] {
            if (panel) panel->SetActive(false);
        });
    } else {
        Show(references.MapUnlockPanel, false);
    }
    // The next level is selected before the list is refreshed and shown, and neither call waits
    // for the slide to end.
    if (MapsManager* maps = MapsManager::Instance.get()) maps->SelectNextLevel();
    ShowLevelList();
}

void UIManager::SetSelectedLevelIcon(std::shared_ptr<Sprite> icon) {
    if (Image* i = references.MapIcon.get()) i->sprite = std::move(icon);
}

bool UIManager::TakeMapScreenshot() {
    MapsManager* maps = MapsManager::Instance.get();
    MapDatas* map = maps ? maps->GetCurrentLevel() : nullptr;
    SceneObject* copy = references.EndZone.get();
    Camera* overCam = references.GameOverCamera.get();
    if (!map || !copy || !overCam) return false;
    const std::string file = LevelList::PicturePath(*map);
    if (file.empty()) return false;  // nowhere to keep it

    const int W = ::Screen::width(), H = ::Screen::height();
    const int half = W / 2;
    // This is the last early exit. Everything that can refuse the picture is checked before the
    // territory copy is moved, so no return can leave it out of place.
    if (PictureCapture::SquareFor(W, H).side <= 0) return false;

    Transform* t = copy->transform();
    Transform* oldParent = t->parent();
    const Vector3 remembered = t->position();
    t->SetParent(nullptr, true);
    // The copy is placed 50 units along the world z axis from the point where the temporary camera
    // will also stand, so it is centred on that camera in x and y.
    t->SetPosition(overCam->transform()->position() + Vector3{0.f, 0.f, 50.f});

    SceneObject* tempObject = Engine::CreateObject("MapScreenshotCamera");
    tempObject->transform()->SetPosition(overCam->transform()->position());
    tempObject->transform()->SetRotation(overCam->transform()->rotation());
    auto* temp = tempObject->AddComponent<Camera>();
    temp->CopyFrom(*overCam);
    temp->clearFlags = CameraClearFlags::SolidColor;
    // The view grows at half the rate of the window's half width, with 282 as the neutral value: a
    // width of 564 gives a factor of 1, and 1128 gives (2 - 1) * 0.5 + 1 = 1.5. It must follow
    // CopyFrom, which would overwrite it.
    temp->orthographicSize = map->m_ScreenSize * ((float(half) / 282.f - 1.f) * 0.5f + 1.f);
    std::shared_ptr<Texture2D> picture = PictureCapture::CentredSquare(*temp, W, H);
    tempObject->SetActive(false);
    Engine::Destroy(tempObject);

    // Reached even when the capture gave no picture, so the copy is put back either way. A copy
    // that had no parent ends up under the game-over camera; its world position is restored in
    // both cases.
    t->SetParent(oldParent ? oldParent : overCam->transform(), true);
    t->SetPosition(remembered);

    std::vector<uint8_t> png = picture ? picture->EncodeToPNG() : std::vector<uint8_t>{};
    // This text covers the case of no PNG bytes, where the short-circuit skips both folder and
    // file. Otherwise the failing storage call gets the string to put its own reason in.
    std::string why = "the picture could not be encoded";
    if (png.empty() || !DataFolder::CreateFolder(std::filesystem::path(file).parent_path().string(), &why) ||
        !DataFolder::WriteFile(file, png, &why)) {
        Log::Warning("UIManager => the map picture " + file + " was not kept: " + why);
        return false;
    }
    return true;
}
