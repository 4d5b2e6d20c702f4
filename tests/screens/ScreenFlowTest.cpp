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

TEST_F(ScreensFixture, TheEndOfScreenCleanUpRunsFiveSecondsAfterGameOverEvenAfterGoingHome) {
    Frame();
    ui->ShowGame();
    SceneObject* copy = Engine::CreateObject("EndZoneCopy");
    R().EndZone = copy;
    Ref<SceneObject> ref(copy);
    ui->ShowGameOver(true, nullptr);
    Seconds(1.f);
    ui->Home();  // does not cancel it
    Seconds(3.8f);
    EXPECT_TRUE(ref);
    Seconds(0.4f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ui->CurrentScreen(), UIManager::Screen::Home);  // the clean-up switches nothing
}

TEST_F(ScreensFixture, TheAlternativeHomeLayoutNeedsItsSwitch) {
    Frame();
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
    ui->Home();
    EXPECT_TRUE(R().CoinsCounterContainer->gameObject()->activeSelf());
    ui->UpdateCoins(1234);
    EXPECT_EQ(R().CoinsCounter->text, "1234");
}

TEST_F(ScreensFixture, AnEmptyNameBecomesTheDefaultName) {
    Frame();
    InputField* name = R().NameField.get();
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
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

}  // namespace
