#include <gtest/gtest.h>

#include "core/MatchEvent.h"
#include "core/MatchEvents.h"
#include "core/StoredData.h"
#include "platform/input/InputState.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/HomePanel.h"
#include "screens/QuitOnEscapeOrBack.h"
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

TEST_F(BackKeyTest, TheGalleryClosesBeforeTheGameQuits) {
    ui->Home();
    ui->ShowPokedex();
    ASSERT_TRUE(ui->PokedexOpen());
    PressBack();
    EXPECT_FALSE(Engine::QuitRequested());
    EXPECT_FALSE(ui->PokedexOpen());
    EXPECT_EQ(ui->CurrentScreen(), UIManager::Screen::Home);
    PressBack();
    EXPECT_TRUE(Engine::QuitRequested());
}

// The screens where leaving loses a match or its result.
class BackKeyConfirmTest : public BackKeyTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BackKeyConfirmTest, ASecondPressWithinTwoSecondsQuits) {
    std::string where = GetParam();
    ui->ShowGame();
    if (where == "revive offer") ui->ShowRVPanel();
    if (where == "game over") ui->ShowGameOver(false, nullptr);
    Frame();
    EXPECT_FALSE(NoticeVisible());
    PressBack();
    EXPECT_FALSE(Engine::QuitRequested()) << "one press loses nothing";
    EXPECT_TRUE(NoticeVisible());
    Seconds(1.5f);
    PressBack();
    EXPECT_TRUE(Engine::QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Screens, BackKeyConfirmTest, ::testing::Values("match", "revive offer", "game over"),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& ch : n) ch = ch == ' ' ? '_' : ch;
                             return n;
                         });

TEST_F(BackKeyTest, ThePressesTooFarApartOnlyShowTheNoticeAgainInTheCurrentLanguage) {
    ui->ShowGame();
    for (const char* lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        LocalizationManager::GetInstance().setLang(lang);
        PressBack();
        EXPECT_TRUE(NoticeVisible());
        EXPECT_EQ(NoticeText(), LocalizationManager::GetInstance().GetValue("QUIT_AGAIN").value_or("?"));
        EXPECT_FALSE(NoticeText().empty());
        Seconds(2.2f);
        EXPECT_FALSE(NoticeVisible()) << "the notice goes away by itself";
        PressBack();  // a fresh first press
        EXPECT_FALSE(Engine::QuitRequested());
        Seconds(2.2f);
    }
}

}  // namespace
