/*
 * Runs a settings panel that slides by a fixed step and fades its icons as it opens or closes.
 * _settingsOpened gives the direction of the next slide, and the opening button is disabled until
 * that slide ends, because the target is measured from where the panel stands. HideSettings skips
 * the animation and restores the closed state at once. The music and vibration handlers change the
 * setting first and swap the on and off icons afterwards.
 */
#include "screens/SettingsBar.h"

#include "core/GameSettings.h"
#include "core/MatchEvent.h"
#include "core/MatchEvents.h"
#include "core/MusicManager.h"
#include "core/StoredData.h"
#include "platform/storage/Settings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/LocalizationManager.h"

namespace {
void SetAlpha(Image* image, float a) {
    if (image) image->color.a = a;
}
}  // namespace

void SettingsBar::Start() {
    const GameSettings* settings = GameSettings::Current();
    // Without game settings vibration shows as on, and music shows as on until a value has been
    // stored.
    ShowVibration(settings ? settings->Vibrations() : true);
    ShowMusic(Settings::GetInt(StoredData::music, 1) != 0);
}

void SettingsBar::ShowMusic(bool on) {
    if (Image* i = references.MusicOnImage.get()) i->gameObject()->SetActive(on);
    if (Image* i = references.MusicOffImage.get()) i->gameObject()->SetActive(!on);
}

void SettingsBar::TriggerMusic() {
    // Any stored value but 0 counts as on, so 1 becomes 0 and 0 becomes 1.
    int next = Settings::GetInt(StoredData::music, 1) == 0 ? 1 : 0;
    if (MusicManager* music = Engine::FindObjectOfType<MusicManager>())
        music->setMusic(next);
    else
        Settings::SetInt(StoredData::music, next);
    ShowMusic(next == 1);
}

void SettingsBar::ShowVibration(bool on) {
    if (Image* i = references.VibrationOnImage.get()) i->gameObject()->SetActive(on);
    if (Image* i = references.VibrationOffImage.get()) i->gameObject()->SetActive(!on);
}

void SettingsBar::SetEntriesInteractable(bool on) {
    for (Button* b :
         {references.RestoreButton.get(), references.PolicyButton.get(), references.VibrationButton.get(),
          references.LanguageButton.get(), references.MusicButton.get()})
        if (b) b->interactable = on;
}

void SettingsBar::FadeImages(float alpha, float duration) {
    for (Image* image :
         {references.RestoreImage.get(), references.PolicyImage.get(), references.VibrationOnImage.get(),
          references.VibrationOffImage.get(), references.LanguageImage.get(), references.MusicOnImage.get(),
          references.MusicOffImage.get()}) {
        if (!image) continue;
        // An earlier fade still running would keep writing alpha against the new one.
        Tweens::Kill(image);
        if (duration <= 0.f) {
            SetAlpha(image, alpha);
            continue;
        }
        // The tween can outlive the image, so its callbacks go through a Ref and check it on each
        // step.
        Ref<Image> ref(image);
        Tween::To(
            TweenTarget(image), [ref] { return ref ? ref->color.a : 0.f; },
            [ref](float a) { SetAlpha(ref.get(), a); }, alpha, duration);
    }
}

void SettingsBar::KillTweens() {
    _move.Kill();
    _rotate.Kill();
}

void SettingsBar::TriggerSettings() {
    Button* settingsButton = references.SettingsButton.get();
    if (settingsButton) settingsButton->interactable = false;
    KillTweens();
    Ref<Button> buttonRef(settingsButton);
    // Relative move: opening goes 90 down and closing 90 up. Starting from a half-finished slide
    // would leave the bar off its resting places.
    float y = transform()->localPosition().y + (_settingsOpened ? kSlide : -kSlide);
    _move = Tweens::LocalMoveY(transform(), y, kDuration).OnComplete([buttonRef] {
        if (Button* b = buttonRef.get()) b->interactable = true;
    });
    if (Image* gear = references.SettingImage.get())
        _rotate = Tweens::LocalRotate(gear->transform(), Vector3{0.f, 0.f, _settingsOpened ? 0.f : -225.f},
                                      kDuration);
    _settingsOpened = !_settingsOpened;
    FadeImages(_settingsOpened ? kOpenAlpha : 0.f, kDuration);
    SetEntriesInteractable(_settingsOpened);
}

void SettingsBar::HideSettings() {
    // A closed bar returns here, so repeated calls leave its position and button alone.
    if (!_settingsOpened) return;
    Button* settingsButton = references.SettingsButton.get();
    if (settingsButton) settingsButton->interactable = false;
    KillTweens();
    if (auto* rt = GetComponent<RectTransform>()) {
        Vector2 p = rt->anchoredPosition();
        rt->SetAnchoredPosition({p.x, kClosedY});
    }
    // No slide runs here whose completion could enable the button again, so it is done directly.
    if (settingsButton) settingsButton->interactable = true;
    if (Image* gear = references.SettingImage.get()) gear->transform()->SetLocalEulerAngles({0.f, 0.f, 0.f});
    _settingsOpened = false;
    FadeImages(0.f, 0.f);
    SetEntriesInteractable(false);
}

void SettingsBar::TriggerVibration() {
    if (!GameSettings::Current()) return;
    MatchEvents::Raise(MatchEvent::VibrationToggleRequested{});
    // The icon follows the setting as read back after the event, not an assumed flip.
    if (const GameSettings* settings = GameSettings::Current()) ShowVibration(settings->Vibrations());
}

void SettingsBar::TriggerLanguage() {
    LocalizationManager& loc = LocalizationManager::GetInstance();
    // Any language other than Chinese switches to Chinese.
    loc.setLang(loc.language == LocalizationManager::chinese ? LocalizationManager::english
                                                             : LocalizationManager::chinese);
}
