#pragma once
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"

class Image;
class Button;

// The bar that slides out of the settings button: vibration and music switches, language, restore
// and privacy entries.
class SettingsBar : public Component {
public:
    static constexpr float kSlide = 90.f;
    static constexpr float kClosedY = 105.5f;  // anchored y of the closed bar
    static constexpr float kDuration = 0.3f;
    static constexpr float kOpenAlpha = 65.f / 255.f;

    struct EditorReferences {
        Ref<Image> SettingImage;
        Ref<Button> SettingsButton;
        Ref<Image> RestoreImage;
        Ref<Button> RestoreButton;
        Ref<Image> PolicyImage;
        Ref<Button> PolicyButton;
        Ref<Image> VibrationOnImage;
        Ref<Image> VibrationOffImage;
        Ref<Button> VibrationButton;
        // The music switch's two faces (the music manager shows the one for the stored setting).
        Ref<Image> MusicOnImage;
        Ref<Image> MusicOffImage;
        Ref<Button> MusicButton;
        Ref<Image> LanguageImage;  // its label names the language a press switches to
        Ref<Button> LanguageButton;
    };
    EditorReferences references;

    void Start() override;

    void TriggerSettings();
    void HideSettings();
    void TriggerVibration();
    // Music (and every sound) on or off; the choice is stored under "music".
    void TriggerMusic();
    // Chinese to English and back; the choice is stored and every text follows on the next frame.
    void TriggerLanguage();
    void TriggerRestore() {}
    void TriggerPolicy() {}

    bool IsOpened() const { return _settingsOpened; }

private:
    void SetEntriesInteractable(bool on);
    void FadeImages(float alpha, float duration);
    void KillTweens();
    void ShowVibration(bool on);
    void ShowMusic(bool on);

    bool _settingsOpened = false;
    Tween _move;
    Tween _rotate;
};
