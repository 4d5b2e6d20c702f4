/*
 * Holds the skins, saves ownership and the worn skin in Settings, and announces new skins through
 * two queues. Awake copies the catalogue into skinList, and the other lists and skin pointers
 * refer to those copies. UnlockSkin saves ownership and calls the hook, which normally comes back
 * through SkinUnlocked, where isOnMenu picks the pop-up or the banner. unlockedSkinList feeds the
 * pop-up through CheckUnlock, and toShowSkinList feeds the banner through ShowNextBanner. A skin
 * announced in a match enters unlockedSkinList too, so the menus show it again.
 */
#include "progression/InventoryManager.h"

#include <algorithm>

#include "core/types/Random.h"
#include "platform/log/Log.h"
#include "platform/storage/Settings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "progression/BasicPopUp.h"
#include "progression/BasicUnlockNotification.h"
#include "progression/InventoryUnlock.h"
#include "progression/SkinSwitches.h"

void InventoryManager::Awake() {
    // A second inventory returns before building anything, so it neither touches Settings nor
    // replaces the first instance.
    if (InventoryManager* other = instance.get(); other && other != this) {
        Engine::Destroy(gameObject());
        return;
    }
    BuildInventory();
    instance = this;
    Engine::DontDestroyOnLoad(gameObject());
}

void InventoryManager::BuildInventory() {
    skinList.clear();
    playerSkinList.clear();
    defaultSkin.clear();
    if (!skinParameter || skinParameter->skins.empty()) {
        Log::Error("InventoryManager: the skin catalogue is empty");
        return;
    }
    for (const SkinParameter::Skin& record : skinParameter->skins) {
        auto copy = std::make_shared<SkinParameter::Skin>(record);
        skinList.push_back(copy);
        // Only the key's presence counts here, not its value. A skin is owned through a saved key,
        // the catalogue's unlocked flag or being a default.
        bool owned = Settings::HasKey(UNLOCKED_SKIN + copy->id) || copy->unlocked || copy->defaultSkin;
        if (!owned) {
            copy->unlocked = false;
            continue;
        }
        if (copy->defaultSkin) defaultSkin = copy->id;  // a later default wins
        copy->unlocked = true;
        playerSkinList.push_back(copy);
        // Saving skins that are free in the catalogue keeps them owned even if a later catalogue
        // drops the flag.
        Settings::SetInt(UNLOCKED_SKIN + copy->id, 1);
    }
    if (defaultSkin.empty()) defaultSkin = skinList.front()->id;
}

void InventoryManager::Start() {
    if (UseDefaultSkinUnlockHandler) {
        PlaceAt(SkinUnlockPopUp.get(), SkinUnlockStartPosition);
        PlaceAt(SkinUnlockNotification.get(), NotificationStartPosition);
    }
    if (UseDefaultSkinHelpHandler) PlaceAt(SkinHelpPopUp.get(), SkinHelpStartPosition);
}

void InventoryManager::OnDestroy() {
    // Both animations are stopped here because they move objects on behalf of this inventory.
    _bannerSequence.Kill();
    _helpTween.Kill();
    // A destroyed duplicate must not clear the reference to the surviving inventory.
    if (instance.get() == this) instance.reset();
}

void InventoryManager::PlaceAt(Component* c, Vector3 position) const {
    if (!c) return;
    if (RectTransform* rect = RectTransform::Ensure(c->gameObject()))
        rect->SetAnchoredPosition({position.x, position.y});
}

// Finds the shared owner of a raw pointer by address. Null gives null, since skinList holds no
// null entries.
InventoryManager::SkinRef InventoryManager::RefOf(const SkinParameter::Skin* skin) const {
    for (const SkinRef& s : skinList)
        if (s.get() == skin) return s;
    return nullptr;
}

SkinParameter::Skin* InventoryManager::GetSkin(const std::string& id) const {
    for (const SkinRef& s : skinList)
        if (s->id == id) return s.get();
    return nullptr;
}

bool InventoryManager::HasSkin(const std::string& id) const {
    if (SkinSwitches::AllSkinsOwned()) return true;
    SkinParameter::Skin* skin = GetSkin(id);
    if (!skin) return false;
    // Compares objects, not ids: if two records share an id, GetSkin picks the first and only its
    // ownership counts.
    return std::any_of(playerSkinList.begin(), playerSkinList.end(),
                       [skin](const SkinRef& s) { return s.get() == skin; });
}

SkinParameter::Skin* InventoryManager::GetCurrentSkin() const {
    if (SkinParameter::Skin* skin = GetSkin(Settings::GetString(CURRENT_SKIN, defaultSkin))) return skin;
    if (SkinParameter::Skin* cube = GetSkin(CUBE)) return cube;
    if (skinList.empty()) return nullptr;
    Log::Error("InventoryManager: the catalogue has no \"CUBE\" skin; wearing the first skin");
    return skinList.front().get();
}

SkinParameter::Skin* InventoryManager::GetRandomSkin() const {
    if (skinList.empty()) return nullptr;
    // The first catalogue skin is never drawn, unless it is the only one.
    if (skinList.size() == 1) return skinList.front().get();
    // Relies on Range leaving out its upper bound: with 4 skins the index is 1, 2 or 3.
    return skinList[size_t(Random::Range(1, int(skinList.size())))].get();
}

void InventoryManager::UnlockSkin(const std::string& id) {
    SkinRef skin = RefOf(GetSkin(id));
    if (!skin) return;
    skin->unlocked = true;
    // Unlocking an owned skin again keeps its place in the list and adds no second entry.
    if (std::find(playerSkinList.begin(), playerSkinList.end(), skin) == playerSkinList.end())
        playerSkinList.push_back(skin);
    Settings::SetInt(UNLOCKED_SKIN + id, 1);
    // The hook runs last, so whatever it calls already finds the skin owned and saved.
    if (InventoryUnlock* hook = Unlocker.get()) hook->SkinUnlocked(skin.get());
}

void InventoryManager::UseSkin(const std::string& id) {
    if (!GetSkin(id)) return;
    Settings::SetString(CURRENT_SKIN, id);
    // Called after the save, so a listener asking GetCurrentSkin() gets the new skin.
    if (OnCurrentSkinChanged) OnCurrentSkinChanged();
}

void InventoryManager::SkinUnlocked(SkinParameter::Skin* skin) {
    if (!skin) return;
    if (SkinSwitches::CoinsOn()) return;  // a bought skin needs no announcement
    if (isOnMenu) {
        // Skins queued by SkinUnlocked for the banner are in unlockedSkinList as well, so clearing
        // this queue does not lose them.
        toShowSkinList.clear();
        if (showingUnlockPopUp)
            unlockedSkinList.push_back(skin);
        else
            ShowUnlockPopup(skin);
        return;
    }
    // Shown again on the menus, after the match.
    unlockedSkinList.push_back(skin);
    if (showingSkinUnlock || _bannerHeld)
        toShowSkinList.push_back(skin);
    else
        ShowNotification(skin);
}

void InventoryManager::ShowUnlockPopup(SkinParameter::Skin* skin) {
    if (OnSkinNotif) OnSkinNotif();
    // Set even without a pop-up object; CheckUnlock then shows nothing more until HideUnlockPopUp
    // clears the flag.
    showingUnlockPopUp = true;
    _popUpSkin = skin;
    if (BasicPopUp* popUp = SkinUnlockPopUp.get()) {
        popUp->gameObject()->SetActive(true);
        popUp->Set(skin, true);
    }
}

void InventoryManager::CheckUnlock() {
    if (unlockedSkinList.empty() || showingUnlockPopUp) return;
    SkinParameter::Skin* next = unlockedSkinList.front();
    unlockedSkinList.erase(unlockedSkinList.begin());
    ShowUnlockPopup(next);
}

void InventoryManager::SetIsOnMenu(bool value) {
    // Pop-ups belong to the menus: none opens as a match starts, and one still open when the match
    // starts closes and waits, first in line, for the next visit to the menus.
    if (value) {
        CheckUnlock();
        isOnMenu = true;
        return;
    }
    // Must be cleared before the pop-up is hidden: HideUnlockPopUp opens the next waiting skin
    // while isOnMenu is true.
    isOnMenu = false;
    if (!showingUnlockPopUp) return;
    // Copied first because HideUnlockPopUp sets _popUpSkin to null. With A open and B waiting, the
    // queue ends as A, B.
    SkinParameter::Skin* waiting = _popUpSkin;
    if (BasicPopUp* popUp = SkinUnlockPopUp.get()) popUp->Close();
    HideUnlockPopUp();  // also without a pop-up object
    if (waiting) unlockedSkinList.insert(unlockedSkinList.begin(), waiting);
}

void InventoryManager::HideUnlockPopUp() {
    if (BasicPopUp* popUp = SkinUnlockPopUp.get()) popUp->gameObject()->SetActive(false);
    showingUnlockPopUp = false;
    _popUpSkin = nullptr;
    // The flag is already down here, otherwise CheckUnlock would return at once. On the menus,
    // waiting skins thus follow one another as each pop-up closes.
    if (isOnMenu) CheckUnlock();
}

void InventoryManager::ShowNotification(SkinParameter::Skin* skin) {
    BasicUnlockNotification* banner = SkinUnlockNotification.get();
    // A running banner keeps its place; the skin waits in the queue.
    if (showingSkinUnlock) {
        // A skin already waiting is not queued twice by this path.
        if (skin && std::find(toShowSkinList.begin(), toShowSkinList.end(), skin) == toShowSkinList.end())
            toShowSkinList.push_back(skin);
        return;
    }
    if (!banner) return;
    banner->gameObject()->SetActive(true);
    PlaceAt(banner, NotificationStartPosition);
    showingSkinUnlock = true;
    _bannerSkin = skin;
    banner->Set(skin);
    auto* rect = RectTransform::Ensure(banner->gameObject());
    _bannerSequence.Kill();
    Sequence seq = Sequence::Create();
    // Slide in, hold, then the slide back added by LeaveAfter: 0.3 + 2 + 0.3 = 2.6 seconds for a
    // full banner.
    seq.Append(UiTweens::DOAnchorPos(rect, {NotificationEndPosition.x, NotificationEndPosition.y}, kBannerIn))
        .AppendInterval(kBannerHold);
    LeaveAfter(seq, rect);
}

void InventoryManager::LeaveAfter(Sequence seq, RectTransform* rect) {
    // The callback holds a Ref instead of a bare pointer, so it can check that the inventory still
    // exists when the slide ends.
    Ref<InventoryManager> self(this);
    _bannerSequence =
        seq.Append(UiTweens::DOAnchorPos(rect, {NotificationStartPosition.x, NotificationStartPosition.y},
                                         kBannerOut))
            .OnComplete([self] {
                if (InventoryManager* inv = self.get()) inv->BannerDone();
            });
    _bannerSequence.SetTarget(TweenTarget(this));
}

void InventoryManager::BannerDone() {
    // Cleared before ShowNextBanner, which does nothing while a banner counts as running.
    showingSkinUnlock = false;
    _bannerSkin = nullptr;
    if (BasicUnlockNotification* b = SkinUnlockNotification.get()) b->gameObject()->SetActive(false);
    ShowNextBanner();
}

void InventoryManager::ShowNextBanner() {
    // Called both when a banner ends and when a hold is released; whichever comes last starts the
    // next one, because each of these conditions blocks it.
    if (toShowSkinList.empty() || isOnMenu || _bannerHeld || showingSkinUnlock) return;
    SkinParameter::Skin* next = toShowSkinList.front();
    toShowSkinList.erase(toShowSkinList.begin());
    ShowNotification(next);
}

void InventoryManager::HoldBanner(bool held) {
    if (_bannerHeld == held) return;
    _bannerHeld = held;
    if (!held) {
        ShowNextBanner();
        return;
    }
    if (!showingSkinUnlock) return;
    // The running banner leaves now and comes back whole once the offer is closed.
    if (_bannerSkin) toShowSkinList.insert(toShowSkinList.begin(), _bannerSkin);
    _bannerSequence.Kill();
    BasicUnlockNotification* banner = SkinUnlockNotification.get();
    // No slide can run without a banner object, so the end is handled directly; otherwise
    // showingSkinUnlock would stay true.
    if (!banner) {
        BannerDone();
        return;
    }
    // The new sequence starts empty, so the slide back begins without the rest of the hold time.
    LeaveAfter(Sequence::Create(), RectTransform::Ensure(banner->gameObject()));
}

void InventoryManager::SkinHelp(SkinParameter::Skin* skin) {
    BasicPopUp* popUp = SkinHelpPopUp.get();
    if (!popUp) return;
    PlaceAt(popUp, SkinHelpStartPosition);
    popUp->Set(skin, false);
    popUp->gameObject()->SetActive(true);
    // A hide still in progress has to stop here, or its completion would switch off the pop-up
    // just reopened.
    _helpTween.Kill();
    _helpTween = UiTweens::DOAnchorPos(RectTransform::Ensure(popUp->gameObject()),
                                       {SkinHelpEndPosition.x, SkinHelpEndPosition.y}, kHelpMove)
                     .SetEase(Ease::OutBack);
}

void InventoryManager::HideHelpPopUp() {
    BasicPopUp* popUp = SkinHelpPopUp.get();
    if (!popUp) return;
    Ref<SceneObject> object(popUp->gameObject());
    _helpTween.Kill();
    // The object stays active during the slide and is switched off only on completion, so the
    // movement can be seen.
    _helpTween = UiTweens::DOAnchorPos(RectTransform::Ensure(popUp->gameObject()),
                                       {SkinHelpStartPosition.x, SkinHelpStartPosition.y}, kHelpMove)
                     .SetEase(Ease::OutBack)
                     .OnComplete([object] {
                         if (SceneObject* o = object.get()) o->SetActive(false);
                     });
}
