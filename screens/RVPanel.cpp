#include "screens/RVPanel.h"

#include "core/MatchEvent.h"
#include "core/MatchEvents.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/AchievementManager.h"
#include "progression/InventoryManager.h"
#include "screens/UIManager.h"
#include "services/Constant.h"

void RVPanel::Awake() {
    if (Transform* t = transform()->Find("RVPopUp/ExtraLifeButton"))
        _extraLifeBtn = t->gameObject()->GetComponent<Button>();
    if (!_extraLifeBtn) Log::Warning("RVPanel: no accept button at RVPopUp/ExtraLifeButton");
}

void RVPanel::Start() {
    if (Button* b = _extraLifeBtn.get()) b->onClick.AddListener(this, [this] { RequestVideo(); });
}

// The player deciding on the offer sees it whole: a new-skin banner waits until it is gone.
void RVPanel::OnEnable() {
    if (InventoryManager* inventory = InventoryManager::instance.get()) inventory->HoldBanner(true);
}

void RVPanel::OnDisable() {
    if (InventoryManager* inventory = InventoryManager::instance.get()) inventory->HoldBanner(false);
    // Deactivating the pop-up stops its routine; forget it with it.
    _countDown = {};
    _counting = false;
}

void RVPanel::RequestVideo() {
    Ref<RVPanel> self(this);
    Constant::openVideo([self] {
        if (RVPanel* panel = self.get()) panel->OnReward();
    });
}

void RVPanel::OnReward() {
    // A reward that arrives after the offer ended (count run out, panel closed) has nobody left
    // to revive: the match is already over.
    if (!_counting) {
        Log::Info("Revive reward after the offer closed; ignored");
        return;
    }
    // Stop the count first: the pop-up takes 0.3 s to close, and a count reaching 0 in that time
    // would kill the player who was just revived.
    StopTimer();
    ZoneManager* zm = ZoneManager::Instance();
    if (Player* human = zm ? zm->GetPlayerByID(1) : nullptr) human->Respawn();
    if (AchievementManager* am = AchievementManager::instance.get())
        am->IncrementPersistentData(AchievementKeys::Revive, 1);
    if (UIManager* ui = UIManager::Instance.get()) ui->HideRvPanel();
}

void RVPanel::StartTimer() {
    StopTimer();
    if (Image* heart = references.FillHeart.get()) {
        heart->SetFillAmount(1.f);
        Ref<Image> ref(heart);
        _fill = Tween::To(
            TweenTarget(heart), [ref] { return ref ? ref->fillAmount() : 0.f; },
            [ref](float v) {
                if (ref) ref->SetFillAmount(v);
            },
            0.f, float(TimeToDisappear));
    }
    if (Text* t = references.TimeText.get()) t->text = std::to_string(TimeToDisappear);
    _currentTime = TimeToDisappear;
    if (!gameObject()->activeInHierarchy()) {
        Log::Warning("RVPanel: the offer's count needs the pop-up shown");
        return;
    }
    _counting = true;
    RoutineHandle h = StartCoroutine(CountDown());
    if (_counting) _countDown = h;  // a count of 0 has already ended inside StartCoroutine
}

void RVPanel::StopTimer() {
    if (_countDown) StopCoroutine(_countDown);
    _countDown = {};
    _counting = false;
}

Routine RVPanel::CountDown() {
    for (;;) {
        if (_currentTime <= 0) {
            _countDown = {};
            _counting = false;
            MatchEvents::Raise(MatchEvent::ReviveDeclined{});
            co_return;
        }
        --_currentTime;
        if (Text* t = references.TimeText.get()) {
            t->text = std::to_string(_currentTime);
            _pulse.Kill();
            _pulse = Sequence::Create()
                         .Append(Tweens::Scale(t->transform(), 1.2f, 0.2f))
                         .Append(Tweens::Scale(t->transform(), 1.f, 0.3f));
        }
        co_await WaitSeconds{1.f};
    }
}
