/*
 * Walks the UI manager through home, game and game over and checks what each change shows, hides,
 * keeps or destroys. The later tests cover smaller rules of the home screen: layout and coin
 * switches, the player's name, the privacy button and the tutorial's callback. They start with a
 * frame so that the screens have run once before anything is read. Where an object may be
 * destroyed, the tests hold it through a Ref, which then turns false.
 */
#include <gtest/gtest.h>

#include "core/StoredData.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/SettingsBar.h"
#include "screens/TutorialPanel.h"
#include "tests/screens/ScreensFixture.h"

namespace {

// An empty or destroyed reference counts as not shown, so a false result does not prove that the
// object exists.
bool Shown(const Ref<SceneObject>& o) {
    return o && o->activeSelf();
}

TEST_F(ScreensFixture, EachScreenShowsItsRootAndHidesTheOthers) {
    Frame();
    EXPECT_EQ(ui->CurrentScreen(), UIManager::Screen::Home);
    EXPECT_TRUE(Shown(R().Home));
    EXPECT_FALSE(Shown(R().Game));
    EXPECT_FALSE(Shown(R().GameOver));
    EXPECT_FALSE(R().GameOverCamera->gameObject()->activeSelf());
    ui->ShowGame();
    EXPECT_FALSE(Shown(R().Home));
    EXPECT_TRUE(Shown(R().Game));
    ui->ShowGameOver(false, nullptr);
    EXPECT_TRUE(Shown(R().GameOver));
    EXPECT_FALSE(Shown(R().Game));
    EXPECT_TRUE(R().GameOverCamera->gameObject()->activeSelf());
    ui->Home();
    EXPECT_TRUE(Shown(R().Home));
    EXPECT_FALSE(Shown(R().GameOver));
    EXPECT_FALSE(R().GameOverCamera->gameObject()->activeSelf());
}

TEST_F(ScreensFixture, TheTerritoryCopyLivesAsLongAsTheGameOverScreen) {
    Frame();
    ui->ShowGame();
    SceneObject* copy = Engine::CreateObject("EndZoneCopy");
    R().EndZone = copy;
    // Checked after the copy may be gone, when the raw pointer could no longer be used.
    Ref<SceneObject> ref(copy);
    ui->ShowGameOver(true, nullptr);
    Seconds(6.f);  // past the end-of-screen clean-up
    EXPECT_TRUE(ref);
    ui->Home();
    // The copy is looked at only after a frame has passed since leaving the screen.
    Frame();
    EXPECT_FALSE(ref);

    // Going home early leaves the clean-up pending; it must not take the next match's copy.
    ui->ShowGame();
    R().EndZone = Engine::CreateObject("EndZoneCopy");
    ui->ShowGameOver(true, nullptr);
    Seconds(1.f);
    ui->Home();
    ui->ShowGame();
    SceneObject* next = Engine::CreateObject("NextMatchCopy");
    R().EndZone = next;  // the next match's first death
    Ref<SceneObject> nextRef(next);
    // With the second spent on the game-over screen this reaches 5.5 s after ShowGameOver, and the
    // new copy has been in place for the last 4.5 s.
    Seconds(4.5f);
    EXPECT_TRUE(nextRef);
    EXPECT_EQ(ui->CurrentScreen(), UIManager::Screen::Game);  // the clean-up switches nothing
}

TEST_F(ScreensFixture, TheAlternativeHomeLayoutNeedsItsSwitch) {
    Frame();
    // While the switch is off SetNewHome must leave the position untouched, hence the exact
    // comparison with this value.
    float before = R().RightElements->anchoredPosition().y;
    ui->SetNewHome();
    EXPECT_EQ(R().RightElements->anchoredPosition().y, before);
    gm->SetEnableNewHome(true);
    ui->SetNewHome();
    EXPECT_FLOAT_EQ(R().RightElements->anchoredPosition().y, -27.f);
    EXPECT_FLOAT_EQ(R().LeftElements->anchoredPosition().y, -27.f);
    EXPECT_FLOAT_EQ(R().CoinsCounterContainer->anchoredPosition().y, -5.f);
}

TEST_F(ScreensFixture, TheCoinCounterShowsOnlyWithCoins) {
    Frame();
    EXPECT_FALSE(R().CoinsCounterContainer->gameObject()->activeSelf());
    gm->SetEnableCoins(true);
    // Home is shown again after the switch changes, and the counter's visibility is read only
    // then.
    ui->Home();
    EXPECT_TRUE(R().CoinsCounterContainer->gameObject()->activeSelf());
    ui->UpdateCoins(1234);
    EXPECT_EQ(R().CoinsCounter->text, "1234");
}

TEST_F(ScreensFixture, AnEmptyNameBecomesTheDefaultName) {
    Frame();
    InputField* name = R().NameField.get();
    // The handler writes the default into the field itself, so the field is read back rather than
    // a return value.
    ui->EndEditPlayerName("");
    EXPECT_EQ(name->text(), "Player");
    name->SetText("Ace");
    ui->EndEditPlayerName("Ace");
    EXPECT_EQ(name->text(), "Ace");
}

TEST_F(ScreensFixture, ThePrivacyButtonFollowsTheConsentFlow) {
    Frame();
    ui->ShowGDPRButton(true);
    auto& s = R().SettingsBar->references;
    EXPECT_TRUE(s.PolicyButton->interactable);
    EXPECT_TRUE(s.PolicyImage->enabled());
    ui->ShowGDPRButton(false);
    EXPECT_FALSE(s.PolicyButton->interactable);
    EXPECT_FALSE(s.PolicyImage->enabled());
}

TEST_F(ScreensFixture, TheTutorialCallbackRunsOnEveryCloseAndIsReplacedByTheNextOne) {
    Frame();
    TutorialPanel* tutorial = Engine::FindObjectOfType<TutorialPanel>();
    ASSERT_TRUE(tutorial);
    // The panel keeps the callbacks after ShowPanel returns and they capture these by reference,
    // so both counters must outlive the last close.
    int a = 0, b = 0;
    tutorial->ShowPanel([&] { ++a; });
    EXPECT_TRUE(tutorial->IsShown());
    Frame();
    Tap(tutorial->closeButton());
    EXPECT_FALSE(tutorial->IsShown());
    EXPECT_EQ(a, 1);
    tutorial->ShowPanel();  // no new callback: the stored one runs again
    tutorial->HidePanel();
    EXPECT_EQ(a, 2);
    tutorial->ShowPanel([&] { ++b; });
    tutorial->HidePanel();
    // Still 2: the new callback took the place of the old one instead of being added to it.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

}  // namespace
