/*
 * Drives the settings bar through taps on the built screens and checks its slide, its fading icons
 * and its two switches. A tap on the gear starts the slide and locks the gear until it ends; the
 * tests wait 0.35 s, which is 21 frames, before they look at the resting state or press a button
 * on the bar. Switches are checked both on the screen and in the stored settings.
 */
#include <gtest/gtest.h>

#include "core/StoredData.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/SettingsBar.h"
#include "services/LocalizationText.h"
#include "tests/screens/ScreensFixture.h"

namespace {

class SettingsBarTest : public ScreensFixture {
protected:
    void SetUp() override {
        // Has to come first: it creates the UI manager that R() reads the bar from.
        ScreensFixture::SetUp();
        Frame();
        bar = R().SettingsBar.get();
    }
    float BarY() { return bar->GetComponent<RectTransform>()->anchoredPosition().y; }
    SettingsBar* bar = nullptr;
};

// The gear toggles the bar, so a second press that got through would close it again. Being not
// interactable during the slide is what blocks it.
TEST_F(SettingsBarTest, ADoublePressWithinTheSlideDoesNothingTheSecondTime) {
    Button* gear = bar->references.SettingsButton.get();
    Tap(gear);
    EXPECT_TRUE(bar->IsOpened());
    EXPECT_FALSE(gear->interactable);
    Tap(gear);  // 2 frames later, still sliding
    EXPECT_TRUE(bar->IsOpened());
    Seconds(0.35f);
    // Open lies below closed by the length of the slide, hence the subtraction.
    EXPECT_NEAR(BarY(), SettingsBar::kClosedY - SettingsBar::kSlide, 1e-3f);
    EXPECT_TRUE(gear->interactable);
    EXPECT_TRUE(bar->references.VibrationButton->interactable);
    EXPECT_NEAR(bar->references.VibrationOnImage->color.a, SettingsBar::kOpenAlpha, 1e-4f);
    Tap(gear);
    Seconds(0.35f);
    EXPECT_FALSE(bar->IsOpened());
    EXPECT_NEAR(BarY(), SettingsBar::kClosedY, 1e-3f);
    EXPECT_NEAR(bar->references.VibrationOnImage->color.a, 0.f, 1e-4f);
    EXPECT_FALSE(bar->references.VibrationButton->interactable);
}

// ShowGame closes the bar at once instead of sliding it back: the checks follow with no frame in
// between. The later wait of 30 frames would show a leftover slide still moving the bar.
TEST_F(SettingsBarTest, StartingAMatchSnapsAnOpenBarClosed) {
    Tap(bar->references.SettingsButton.get());
    Seconds(0.1f);  // mid-slide
    ui->ShowGame();
    EXPECT_FALSE(bar->IsOpened());
    EXPECT_FLOAT_EQ(BarY(), SettingsBar::kClosedY);
    EXPECT_EQ(bar->references.VibrationOnImage->color.a, 0.f);
    EXPECT_TRUE(bar->references.SettingsButton->interactable);
    Seconds(0.5f);  // no tween left to move it
    EXPECT_FLOAT_EQ(BarY(), SettingsBar::kClosedY);
    // Closed: nothing changes.
    ui->Home();
    float y = BarY();
    // Hiding a bar that is already closed must not shift it by another slide.
    bar->HideSettings();
    EXPECT_EQ(BarY(), y);
}

TEST_F(SettingsBarTest, TheVibrationSwitchShowsItsStateAndStoresIt) {
    EXPECT_TRUE(bar->references.VibrationOnImage->gameObject()->activeSelf());
    EXPECT_FALSE(bar->references.VibrationOffImage->gameObject()->activeSelf());
    Tap(bar->references.SettingsButton.get());
    // The vibration button takes presses only once the bar is open, so the slide has to finish
    // first.
    Seconds(0.35f);
    Tap(bar->references.VibrationButton.get());
    EXPECT_FALSE(gm->Vibrations());
    // The default of -1 tells a stored 0 from a value that was never written.
    EXPECT_EQ(Settings::GetInt(StoredData::PLAYER_PREFS_VIBRATION, -1), 0);
    EXPECT_FALSE(bar->references.VibrationOnImage->gameObject()->activeSelf());
    EXPECT_TRUE(bar->references.VibrationOffImage->gameObject()->activeSelf());
}

TEST_F(SettingsBarTest, TheLanguageEntrySwitchesEveryTextAndTheChoiceIsStored) {
    // Sets the starting language explicitly, so the expected texts do not depend on the default.
    LocalizationManager::GetInstance().setLang("zh");
    Text* label = bar->references.LanguageImage->gameObject()->GetComponentInChildren<Text>();
    Text* play = nullptr;
    // The play text is found by its dictionary key, since its visible words change with the
    // language.
    for (auto* t : Engine::FindObjectsOfType<LocalizationText>())
        if (t->key == "PLAY") play = t->GetComponent<Text>();
    ASSERT_TRUE(label && play);
    Button* language = bar->references.LanguageButton.get();
    EXPECT_FALSE(language->interactable) << "closed bar";
    Tap(bar->references.SettingsButton.get());
    Seconds(0.35f);
    // The label names the language a press switches to, not the current one: EN while the texts
    // are Chinese.
    EXPECT_EQ(label->text, "EN");
    EXPECT_EQ(play->text, "开始游戏");
    EXPECT_TRUE(language->interactable);
    EXPECT_NEAR(bar->references.LanguageImage->color.a, SettingsBar::kOpenAlpha, 1e-4f);
    Tap(language);
    EXPECT_EQ(Settings::GetString(StoredData::lang), "en");
    EXPECT_EQ(label->text, "中文");
    EXPECT_EQ(play->text, "PLAY");
    // The second press leads back to Chinese, so the button goes both ways between the two
    // languages.
    Tap(language);
    EXPECT_EQ(Settings::GetString(StoredData::lang), "zh");
    EXPECT_EQ(play->text, "开始游戏");
}

}  // namespace
