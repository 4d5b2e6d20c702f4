#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/types/Vector3.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "progression/SkinParameter.h"

class BasicPopUp;
class BasicUnlockNotification;
class InventoryUnlock;
class RectTransform;

// The one owner of the skins: the catalogue's working copies, which are owned, which is worn,
// how a skin becomes owned, and the pop-up (menus) and banner (in a match) announcing a new
// one. Built once per process on creation and kept across scene loads; a second inventory
// destroys itself.
//
// Records are shared: GetSkin, GetCurrentSkin and GetRandomSkin hand out the same objects that
// GetSkinList holds, valid as long as the inventory lives. GetPlayerSkinList holds the owned ones
// (the same objects) in the order they became owned.
class InventoryManager : public Component {
public:
    using SkinRef = std::shared_ptr<SkinParameter::Skin>;
    static inline Ref<InventoryManager> instance;
    static inline const std::string UNLOCKED_SKIN = "UNLOCKED_SKIN_";
    static inline const std::string CURRENT_SKIN = "CURRENT_SKIN";
    static inline const std::string CUBE = "CUBE";

    // Told when the worn skin changes (the home screen shows it) and when a pop-up announces a
    // new skin (the badge on the skins button). Screens subscribe; the inventory knows no screen.
    static inline std::function<void()> OnCurrentSkinChanged;
    static inline std::function<void()> OnSkinNotif;

    // Editor values.
    // The catalogue.
    std::shared_ptr<const SkinParameter> skinParameter;
    Ref<InventoryUnlock> Unlocker;
    bool UseDefaultSkinUnlockHandler = true;
    Vector3 SkinUnlockStartPosition;
    Vector3 SkinUnlockEndPosition;  // kept for the layout; the pop-up does not move
    Ref<BasicPopUp> SkinUnlockPopUp;
    Ref<BasicUnlockNotification> SkinUnlockNotification;
    Vector3 NotificationStartPosition;
    Vector3 NotificationEndPosition;
    bool UseDefaultSkinHelpHandler = true;
    Ref<BasicPopUp> SkinHelpPopUp;
    Vector3 SkinHelpStartPosition;
    Vector3 SkinHelpEndPosition;

    // Banner timing.
    static constexpr float kBannerIn = 0.3f;
    static constexpr float kBannerHold = 2.f;
    static constexpr float kBannerOut = 0.3f;
    static constexpr float kHelpMove = 0.3f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    const std::vector<SkinRef>& GetSkinList() const { return skinList; }
    const std::vector<SkinRef>& GetPlayerSkinList() const { return playerSkinList; }
    // First skin with exactly this id, or null.
    SkinParameter::Skin* GetSkin(const std::string& id) const;
    // Owned, or every skin while the debug switch that owns them all is on.
    bool HasSkin(const std::string& id) const;
    // The stored worn skin; an id no longer in the catalogue falls back to "CUBE" (then to the
    // first catalogue skin, with an error, when the catalogue has no "CUBE"). Null only for an
    // empty catalogue.
    SkinParameter::Skin* GetCurrentSkin() const;
    // Any skin but the first catalogue one, uniformly; with one skin, that skin.
    SkinParameter::Skin* GetRandomSkin() const;
    const std::string& DefaultSkin() const { return defaultSkin; }

    // Makes the skin owned and tells the hook (every call, also for an owned skin).
    void UnlockSkin(const std::string& id);
    // Wears a catalogue skin (ownership is the caller's to check); unknown ids are ignored.
    void UseSkin(const std::string& id);
    // Announces a new skin: pop-up on the menus, banner in a match, nothing in the coin variant.
    void SkinUnlocked(SkinParameter::Skin* skin);

    // Menu pop-up queue.
    void ShowUnlockPopup(SkinParameter::Skin* skin);
    void HideUnlockPopUp();
    void CheckUnlock();
    // In-match banner.
    void ShowNotification(SkinParameter::Skin* skin);
    // While an offer the player must read whole is open, new skins wait in the banner's queue
    // (one already running slides out at once and waits first in line); letting go shows the
    // first waiting skin, unless the player is back on the menus, where the pop-up shows it.
    void HoldBanner(bool held);
    bool BannerHeld() const { return _bannerHeld; }
    // Help pop-up.
    void SkinHelp(SkinParameter::Skin* skin);
    void HideHelpPopUp();

    // Back on the menus, a waiting pop-up shows when none is open; leaving them (a match starts)
    // closes an open pop-up and keeps its skin first in the queue.
    bool IsOnMenu() const { return isOnMenu; }
    void SetIsOnMenu(bool value);

    // Queues and flags, for tests and tools.
    const std::vector<SkinParameter::Skin*>& UnlockedSkinList() const { return unlockedSkinList; }
    const std::vector<SkinParameter::Skin*>& ToShowSkinList() const { return toShowSkinList; }
    bool ShowingSkinUnlock() const { return showingSkinUnlock; }
    bool ShowingUnlockPopUp() const { return showingUnlockPopUp; }

private:
    void BuildInventory();
    void BannerDone();
    // Ends `seq` with the banner's slide back to its start, then the next banner.
    void LeaveAfter(Sequence seq, RectTransform* rect);
    void ShowNextBanner();
    void PlaceAt(Component* c, Vector3 position) const;
    SkinRef RefOf(const SkinParameter::Skin* skin) const;

    std::vector<SkinRef> skinList;
    std::vector<SkinRef> playerSkinList;
    std::string defaultSkin;
    std::vector<SkinParameter::Skin*> unlockedSkinList;
    bool showingSkinUnlock = false;
    bool showingUnlockPopUp = false;
    SkinParameter::Skin* _popUpSkin = nullptr;  // the skin the open pop-up shows
    std::vector<SkinParameter::Skin*> toShowSkinList;
    bool isOnMenu = true;
    bool _bannerHeld = false;
    SkinParameter::Skin* _bannerSkin = nullptr;  // the skin the running banner shows
    Sequence _bannerSequence;
    Tween _helpTween;
};
