#include <gtest/gtest.h>

#include <functional>

#include "core/MatchEvent.h"
#include "core/MatchEvents.h"
#include "core/StoredData.h"
#include "platform/input/InputState.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "screens/HomePanel.h"
#include "screens/QuitOnEscapeOrBack.h"
#include "screens/SettingsBar.h"
#include "screens/TutorialPanel.h"
#include "services/LocalizationManager.h"
#include "tests/screens/ScreensFixture.h"

namespace {

class BackKeyTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Frame();
        quit = Engine::FindObjectOfType<QuitOnEscapeOrBack>();
        ASSERT_TRUE(quit);
    }
    // The back key as the window delivers it: down in one frame, up in the next.
    void PressBack() {
        InputState& in = Engine::Service<InputState>();
        in.KeyDown(KeyCode::Escape);
        Frame();
        in.KeyUp(KeyCode::Escape);
        Frame();
    }
    bool NoticeVisible() {
        SceneObject* n = quit->notice.get();
        return n && n->activeInHierarchy();
    }
    std::string NoticeText() {
        Text* t = quit->notice ? quit->notice->GetComponentInChildren<Text>() : nullptr;
        return t ? t->text : "";
    }
    QuitOnEscapeOrBack* quit = nullptr;
};

TEST_F(BackKeyTest, TheHomeScreenQuitsAtOnce) {
    ui->Home();
    Frame();
    PressBack();
    EXPECT_TRUE(Engine::QuitRequested());
}

// On the first start Play opens the how-to-play panel over the home screen: the back key closes
// it without starting the match, and only the next press quits.
TEST_F(BackKeyTest, TheFirstStartsHowToPlayPanelClosesBeforeTheGameQuits) {
    Settings::DeleteKey(StoredData::isFirstEnter);
    int playRequests = 0;
    auto heard = MatchEvents::Subscribe<MatchEvent::PlayRequested>([&](const auto&) { ++playRequests; });
    ui->Home();
    Frame();
    auto* tutorial = Engine::FindObjectOfType<TutorialPanel>();
    ASSERT_TRUE(tutorial);
    Tap(Engine::FindObjectOfType<HomePanel>()->startButton());
    ASSERT_TRUE(tutorial->IsShown());
    PressBack();
    EXPECT_FALSE(Engine::QuitRequested());
    EXPECT_FALSE(tutorial->IsShown());
    EXPECT_EQ(playRequests, 0) << "backing out of the panel starts no match";
    EXPECT_FALSE(Settings::HasKey(StoredData::isFirstEnter)) << "the panel comes again on the next Play";
    PressBack();
    EXPECT_TRUE(Engine::QuitRequested());
}

// Escape while typing the player's name ends the edit (the name stays as typed); only the next
// press quits.
TEST_F(BackKeyTest, EndingTheNameEditIsAllTheFirstPressDoes) {
    ui->Home();
    Frame();
    InputField* name = R().NameField.get();
    ASSERT_TRUE(name);
    Tap(name);
    ASSERT_TRUE(name->isFocused());
    Engine::Service<InputState>().TextInput("Kiwi");
    Frame();
    PressBack();
    EXPECT_FALSE(name->isFocused());
    EXPECT_FALSE(Engine::QuitRequested());
    EXPECT_NE(name->text().find("Kiwi"), std::string::npos);
    PressBack();
    EXPECT_TRUE(Engine::QuitRequested());
}

// Every panel over the home screen closes on the back key without leaving home; only the next
// press quits.
class BackKeyPanelTest : public BackKeyTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BackKeyPanelTest, ClosesThePanelOnTopThenTheHomeScreenQuits) {
    const std::string panel = GetParam();
    ui->Home();
    Frame();
    std::function<bool()> open;
    if (panel == "gallery") {
        ui->ShowPokedex();
        open = [this] { return ui->PokedexOpen(); };
    } else if (panel == "level list") {
        ui->ShowLevelList();
        open = [this] { return R().LevelList->activeInHierarchy(); };
    } else if (panel == "map unlock") {
        ui->ShowMapUnlock(nullptr);
        open = [this] { return R().MapUnlockPanel->activeInHierarchy(); };
    } else if (panel == "settings bar") {
        Tap(R().SettingsBar->references.SettingsButton.get());
        open = [this] { return R().SettingsBar->IsOpened(); };
    }
    Seconds(0.4f);  // pop-ups and the bar have come in
    ASSERT_TRUE(open());
    PressBack();
    Seconds(0.4f);  // and gone out
    EXPECT_FALSE(Engine::QuitRequested());
    EXPECT_FALSE(open());
    EXPECT_FALSE(NoticeVisible());
    EXPECT_EQ(ui->CurrentScreen(), UIManager::Screen::Home);
    if (panel == "map unlock") {
        // Its only button leads to the list of maps, where the new one waits.
        ASSERT_TRUE(R().LevelList->activeInHierarchy());
        PressBack();
        EXPECT_FALSE(R().LevelList->activeInHierarchy());
        EXPECT_FALSE(Engine::QuitRequested());
    }
    PressBack();
    EXPECT_TRUE(Engine::QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Screens, BackKeyPanelTest,
                         ::testing::Values("gallery", "level list", "map unlock", "settings bar"),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& ch : n) ch = ch == ' ' ? '_' : ch;
                             return n;
                         });

// A match is given up only by a second press within two seconds; the first loses nothing.
TEST_F(BackKeyTest, InAMatchASecondPressWithinTwoSecondsGivesTheMatchUp) {
    int leaves = 0;
    auto heard = MatchEvents::Subscribe<MatchEvent::LeaveMatchRequested>([&](const auto&) { ++leaves; });
    ui->ShowGame();
    Frame();
    PressBack();
    EXPECT_TRUE(NoticeVisible());
    EXPECT_EQ(leaves, 0) << "one press loses nothing";
    Seconds(1.5f);
    PressBack();
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(NoticeVisible());
    EXPECT_FALSE(Engine::QuitRequested()) << "the game quits only from home";
}

// Back from the revive offer declines it; back from game over goes home; neither quits.
TEST_F(BackKeyTest, TheReviveOfferIsDeclinedAndGameOverGoesHome) {
    ui->ShowGame();
    ui->ShowRVPanel();
    Seconds(0.4f);
    ASSERT_TRUE(ui->RvPanelShown());
    PressBack();
    EXPECT_FALSE(ui->RvPanelShown());
    EXPECT_FALSE(NoticeVisible());
    ui->ShowGameOver(false, nullptr);
    Seconds(0.5f);
    PressBack();
    EXPECT_EQ(ui->CurrentScreen(), UIManager::Screen::Home);
    EXPECT_FALSE(Engine::QuitRequested());
}

TEST_F(BackKeyTest, ThePressesTooFarApartOnlyShowTheNoticeAgainInTheCurrentLanguage) {
    ui->ShowGame();
    for (const char* lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        LocalizationManager::GetInstance().setLang(lang);
        PressBack();
        EXPECT_TRUE(NoticeVisible());
        EXPECT_EQ(NoticeText(), LocalizationManager::GetInstance().GetValue("LEAVE_AGAIN").value_or("?"));
        EXPECT_FALSE(NoticeText().empty());
        Seconds(2.2f);
        EXPECT_FALSE(NoticeVisible()) << "the notice goes away by itself";
        PressBack();  // a fresh first press
        EXPECT_FALSE(Engine::QuitRequested());
        Seconds(2.2f);
    }
}

}  // namespace
