#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/MatchEvent.h"
#include "core/MatchEvents.h"
#include "core/Phrases.h"
#include "core/StoredData.h"
#include "devtools/Autopilot.h"
#include "modes/FeatureCatalog.h"
#include "participants/Player.h"
#include "participants/ProgressCanvas.h"
#include "participants/ZoneManager.h"
#include "platform/audio/Audio.h"
#include "platform/input/KeyCode.h"
#include "platform/jobs/JobSystem.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/BasicUnlockNotification.h"
#include "progression/InventoryManager.h"
#include "scenes/game/GameScene.h"
#include "screens/HomePanel.h"
#include "screens/RVPanel.h"
#include "screens/SettingsBar.h"
#include "screens/TutorialPanel.h"
#include "screens/UIRealTimeRankingElement.h"
#include "services/LocalizationManager.h"
#include "tests/screens/ScreensFixture.h"

namespace {

// The whole game, started the way the executable starts it (through the health scene), played
// through its own UI events.
class EndToEndTest : public ScreensTestBase {
protected:
    void SetUp() override {
        render = true;
        ScreensTestBase::SetUp();
        JobSystem::SetDeterministic(true);
        Random::InitState(2024);
        RegisterGameScenes();
        Engine::LoadSceneNow("health");
    }
    void TearDown() override {
        FeatureCatalog::SetRunSet({});
        deathWatch.reset();
        ScreensTestBase::TearDown();
        JobSystem::SetDeterministic(false);
    }
    Button* PlayButton() const { return Engine::FindObjectOfType<HomePanel>()->startButton(); }
    TutorialPanel* Tutorial() const { return Engine::FindObjectOfType<TutorialPanel>(); }
    // Boots into the game scene and waits for the board to fill behind the home screen.
    void Boot() {
        Frame();  // test mode: channel "none", no notice
        ASSERT_EQ(Engine::ActiveSceneName(), "game");
        Seconds(1.f);
        ASSERT_TRUE(UI());
        ASSERT_EQ(UI()->CurrentScreen(), UIManager::Screen::Home);
    }
    // Play, through the tutorial when it comes; with a pilot, the human flies careful loops.
    void StartMatch(bool piloted = false) {
        Tap(PlayButton());
        if (Tutorial()->IsShown()) Tap(Tutorial()->closeButton());
        if (piloted) Autopilot::Create(99)->acceptRevive = false;
        Seconds(0.5f);
        ASSERT_EQ(UI()->CurrentScreen(), UIManager::Screen::Game);
        ASSERT_TRUE(Human());
    }
    // Records whether the human dies on the board (a trail cut), as opposed to the offer ending.
    void WatchDeaths() {
        deathWatch = MatchEvents::Subscribe<MatchEvent::Death>([this](const MatchEvent::Death& e) {
            if (e.who && e.who->OwnerID == 1) diedOnTheBoard = true;
        });
    }
    MatchEvents::Subscription deathWatch;
    bool diedOnTheBoard = false;
    // The human's trail is cut: the first death of the match.
    void KillHuman() {
        ASSERT_TRUE(Human());
        Human()->Die(true);
    }
};

TEST_F(EndToEndTest, AFirstMatchFromStartToGameOverAndTheNextOne) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    LogCapture bridge;  // the screen codes the publisher is told
    Picture home = Snapshot("screen_home");
    EXPECT_TRUE(Near(home.At(ScreenCenter(PlayButton()) + Vector2{60.f, 0.f}), {255, 122, 69, 255}))
        << "the play button";
    EXPECT_FALSE(Settings::HasKey(StoredData::isFirstEnter));

    // The first press opens the tutorial; closing it starts the match.
    Tap(PlayButton());
    ASSERT_TRUE(Tutorial()->IsShown());
    EXPECT_EQ(UI()->CurrentScreen(), UIManager::Screen::Home);
    Seconds(0.2f);
    Snapshot("screen_tutorial");
    Tap(Tutorial()->closeButton());
    EXPECT_EQ(Settings::GetInt(StoredData::isFirstEnter), 1);
    EXPECT_EQ(UI()->CurrentScreen(), UIManager::Screen::Game);
    Seconds(2.f);
    ASSERT_TRUE(Human());
    Snapshot("screen_game");
    EXPECT_TRUE(R().rankingElements[0]->gameObject()->activeSelf());
    EXPECT_EQ(R().KillText->text, "x0");
    EXPECT_NE(R().GameScoreText->text.find('%'), std::string::npos);

    // First death: the revive offer a second later, counting down from 4.
    KillHuman();
    Seconds(1.2f);
    ASSERT_TRUE(UI()->RvPanelShown());
    Seconds(0.3f);
    Picture revive = Snapshot("screen_revive");
    EXPECT_TRUE(
        Near(revive.At(ScreenCenter(R().AcceptRVButton.get()) + Vector2{-70.f, 0.f}), {59, 210, 117, 255}))
        << "the revive button, between its icon and its label";
    EXPECT_EQ(R().RVPanel->references.TimeText->text, "4");

    // Ignored: the death becomes final and the match ends.
    Seconds(4.6f);
    EXPECT_FALSE(UI()->RvPanelShown());
    Seconds(0.7f);
    ASSERT_EQ(UI()->CurrentScreen(), UIManager::Screen::GameOver);
    Seconds(0.5f);
    Snapshot("screen_gameover");
    EXPECT_NE(R().GameOverScoreText->text.find('%'), std::string::npos);
    EXPECT_EQ(R().GameOverKillText->text, "x0");
    EXPECT_TRUE(Settings::HasKey(StoredData::PLAYER_PREFS_BEST_SCORE));
    EXPECT_GT(Settings::GetFloat(StoredData::PLAYER_PREFS_BEST_SCORE), 0.f);
    EXPECT_FALSE(Settings::HasKey(StoredData::COINS));  // coins are off

    // Home, and the next match starts at once.
    ASSERT_TRUE(R().OkButton);
    Tap(R().OkButton.get());
    EXPECT_EQ(UI()->CurrentScreen(), UIManager::Screen::Home);
    Seconds(0.5f);
    Snapshot("screen_home_after");
    EXPECT_NE(R().BestScoreText->text, "0.00%");
    Tap(PlayButton());
    EXPECT_FALSE(Tutorial()->IsShown());
    EXPECT_EQ(UI()->CurrentScreen(), UIManager::Screen::Game);
    Seconds(0.2f);
    EXPECT_TRUE(Human());
    // A match started, the game-over screen left for home, the next match started.
    EXPECT_EQ(ScreenCodes(bridge), (std::vector<std::string>{"2", "3", "2"}));
}

// Bots' names sit among the home buttons unless hidden off a match; they are back in the match.
TEST_F(EndToEndTest, BotNamesAndLevelBarsShowOnlyInAMatch) {
    FeatureCatalog::SetRunSet({"FeatureGrowingPlayer"});  // with levels, and their bars
    ASSERT_NO_FATAL_FAILURE(Boot());
    auto botNames = [] {
        std::vector<bool> shown;
        for (Player* p : ZoneManager::Instance()->GetPlayers()) {
            if (!p->IsIA) continue;
            if (p->PlayerNameLabel()) shown.push_back(p->PlayerNameLabel()->activeSelf());
            EXPECT_TRUE(p->LevelBar()) << p->PlayerName;
            if (p->LevelBar()) shown.push_back(p->LevelBar()->gameObject()->activeSelf());
        }
        return shown;
    };
    auto all = [](const std::vector<bool>& v, bool on) {
        return !v.empty() && std::all_of(v.begin(), v.end(), [on](bool b) { return b == on; });
    };
    EXPECT_TRUE(all(botNames(), false)) << "behind the home screen";
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    EXPECT_TRUE(all(botNames(), true)) << "in the match";
    ASSERT_TRUE(Human()->LevelBar());
    EXPECT_TRUE(Human()->LevelBar()->gameObject()->activeSelf()) << "the player's own bar";
    UI()->ShowGameOver(false, nullptr);
    Frame();
    EXPECT_TRUE(all(botNames(), false)) << "behind the game-over screen";
    UI()->Home();
    Seconds(1.f);  // bots spawned meanwhile stay unnamed too
    EXPECT_TRUE(all(botNames(), false)) << "behind the home screen again";
}

// The new-skin banner, at rest in a match, leaves the score bar and the kill counter in sight.
TEST_F(EndToEndTest, TheNewSkinBannerStaysClearOfTheScoreBar) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    InventoryManager* inventory = InventoryManager::instance.get();
    ASSERT_TRUE(inventory && inventory->SkinUnlockNotification);
    inventory->ShowNotification(inventory->GetSkin("DUCK"));
    Seconds(1.f);  // slid in, holding
    auto* banner = inventory->SkinUnlockNotification->GetComponent<RectTransform>();
    ASSERT_TRUE(banner->gameObject()->activeInHierarchy());
    float bannerTop = banner->GetWorldCorners()[1].y;
    for (Component* hud : {static_cast<Component*>(R().GameBar->GetComponent<RectTransform>()),
                           static_cast<Component*>(R().KillText.get())}) {
        SCOPED_TRACE(hud->gameObject()->name);
        EXPECT_LT(bannerTop, hud->GetComponent<RectTransform>()->GetWorldCorners()[0].y);
    }
    Snapshot("screen_game_banner");
}

// The new-skin banner at rest in windows of every shape: wide (the HUD keeps to the top corners)
// and portrait, from a short phone to a tall one.
class BannerShapeTest : public EndToEndTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        width = GetParam().first;
        height = GetParam().second;
        EndToEndTest::SetUp();
    }
    static bool Overlap(RectTransform* a, RectTransform* b) {
        auto p = a->GetWorldCorners(), q = b->GetWorldCorners();
        return std::min(p[2].x, q[2].x) > std::max(p[0].x, q[0].x) &&
               std::min(p[2].y, q[2].y) > std::max(p[0].y, q[0].y);
    }
    std::vector<RectTransform*> Hud() {
        std::vector<RectTransform*> hud = {R().GameBar->GetComponent<RectTransform>(),
                                           R().GameBestScore->rectTransform(), R().KillText->rectTransform(),
                                           R().GameKillIcon->GetComponent<RectTransform>()};
        for (auto& row : R().rankingElements) hud.push_back(row->GetComponent<RectTransform>());
        hud.push_back(R().localPlayerRanking->GetComponent<RectTransform>());
        return hud;
    }
};

// The banner covers no part of the HUD, the ranking's rows and the player's own row included,
// for its whole hold.
TEST_P(BannerShapeTest, TheNewSkinBannerCoversNoPartOfTheHud) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    InventoryManager* inventory = InventoryManager::instance.get();
    ASSERT_TRUE(inventory && inventory->SkinUnlockNotification);
    // Every row shown, as in a full match: the banner must clear the whole block.
    for (auto& row : R().rankingElements) row->gameObject()->SetActive(true);
    R().localPlayerRanking->gameObject()->SetActive(true);
    inventory->ShowNotification(inventory->GetSkin("DUCK"));
    auto* banner = inventory->SkinUnlockNotification->GetComponent<RectTransform>();
    for (float at : {1.f, 1.f}) {
        Seconds(at);  // slid in, then near the end of the hold
        ASSERT_TRUE(banner->gameObject()->activeInHierarchy());
        ASSERT_EQ(banner->anchoredPosition().y, inventory->NotificationEndPosition.y);
        auto b = banner->GetWorldCorners();
        EXPECT_TRUE(b[0].x >= 0.f && b[2].x <= float(width) && b[0].y >= 0.f && b[2].y <= float(height))
            << "the banner at rest is inside the window";
        for (RectTransform* part : Hud()) {
            if (!part->gameObject()->activeInHierarchy()) continue;
            EXPECT_FALSE(Overlap(banner, part)) << part->gameObject()->name;
        }
    }
    Snapshot("screen_game_banner_" + std::to_string(width) + "x" + std::to_string(height));
}

INSTANTIATE_TEST_SUITE_P(Shapes, BannerShapeTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{540, 960}, std::pair{432, 960},
                                           std::pair{480, 800}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

// A skin won while the revive offer is open waits until the offer is gone, however it closes,
// then shows its banner once, whole, at its place; in a portrait and a wide window.
enum class OfferEnd { Accepted, Declined, TimedOut };
class BannerDuringReviveTest : public EndToEndTest,
                               public ::testing::WithParamInterface<std::tuple<OfferEnd, int, int>> {
protected:
    void SetUp() override {
        width = std::get<1>(GetParam());
        height = std::get<2>(GetParam());
        EndToEndTest::SetUp();
    }
    // Runs `seconds` of frames, counting the banner's appearances and its frames at rest.
    void Watch(float seconds) {
        auto* banner = InventoryManager::instance->SkinUnlockNotification.get();
        for (int f = 0; f < int(seconds * 60.f); ++f) {
            Frame();
            const bool on = banner->gameObject()->activeInHierarchy();
            if (on && !bannerOn) ++appearances;
            if (on && UI()->RvPanelShown()) ++framesOverTheOffer;
            if (on && banner->GetComponent<RectTransform>()->anchoredPosition().y ==
                          InventoryManager::instance->NotificationEndPosition.y)
                ++framesAtRest;
            bannerOn = on;
        }
    }
    bool bannerOn = false;
    int appearances = 0, framesOverTheOffer = 0, framesAtRest = 0;
};
std::string CaseName(const ::testing::TestParamInfo<std::tuple<OfferEnd, int, int>>& info) {
    const auto [end, w, h] = info.param;
    const char* how = end == OfferEnd::Accepted   ? "Accepted"
                      : end == OfferEnd::Declined ? "Declined"
                                                  : "TimedOut";
    return std::string(how) + "_" + std::to_string(w) + "x" + std::to_string(h);
}

TEST_P(BannerDuringReviveTest, ASkinWonDuringTheOfferShowsOnceTheOfferIsGone) {
    const OfferEnd end = std::get<0>(GetParam());
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    InventoryManager* inventory = InventoryManager::instance.get();
    ASSERT_TRUE(inventory && inventory->SkinUnlockNotification);
    KillHuman();
    Seconds(1.5f);
    ASSERT_TRUE(UI()->RvPanelShown());
    SkinParameter::Skin* duck = inventory->GetSkin("DUCK");
    ASSERT_TRUE(duck && !duck->unlocked);
    inventory->UnlockSkin("DUCK");
    Watch(1.f);
    EXPECT_EQ(appearances, 0) << "no banner over the offer";
    Snapshot("screen_revive_skin_waiting_" + CaseName({GetParam(), 0}));
    switch (end) {
        case OfferEnd::Accepted:
            Tap(R().AcceptRVButton.get());
            break;
        case OfferEnd::Declined:
            Tap(R().RefuseRVButton.get());
            break;
        case OfferEnd::TimedOut:
            break;
    }
    for (int f = 0; f < 600 && R().RVPanel->gameObject()->activeSelf(); ++f) Watch(1.f / 60.f);
    EXPECT_FALSE(R().RVPanel->gameObject()->activeSelf()) << "the offer closed";
    Watch(1.f);  // the banner slides in and holds
    Snapshot("screen_revive_skin_shown_" + CaseName({GetParam(), 0}));
    Watch(3.f);
    EXPECT_FALSE(UI()->RvPanelShown());
    EXPECT_EQ(framesOverTheOffer, 0);
    EXPECT_EQ(appearances, 1);
    EXPECT_GE(framesAtRest, int(InventoryManager::kBannerHold * 60.f) - 2) << "held at rest for its time";
    EXPECT_TRUE(inventory->ToShowSkinList().empty());
    EXPECT_FALSE(inventory->ShowingSkinUnlock());
}

// A banner already running when the offer opens leaves at once and comes back whole after it.
using RunningBannerTest = BannerDuringReviveTest;
TEST_P(RunningBannerTest, ARunningBannerMakesWayForTheOffer) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    InventoryManager* inventory = InventoryManager::instance.get();
    ASSERT_TRUE(inventory && inventory->SkinUnlockNotification);
    inventory->UnlockSkin("DUCK");
    KillHuman();  // the offer comes a second later, in the banner's hold
    for (int f = 0; f < 240 && !UI()->RvPanelShown(); ++f) Watch(1.f / 60.f);
    ASSERT_TRUE(UI()->RvPanelShown());
    ASSERT_EQ(appearances, 1);
    Seconds(0.4f);
    EXPECT_FALSE(inventory->SkinUnlockNotification->gameObject()->activeInHierarchy());
    appearances = framesAtRest = framesOverTheOffer = 0;
    bannerOn = false;
    Watch(1.f);
    Tap(R().RefuseRVButton.get());
    Watch(5.f);
    EXPECT_EQ(framesOverTheOffer, 0);
    EXPECT_EQ(appearances, 1);
    EXPECT_GE(framesAtRest, int(InventoryManager::kBannerHold * 60.f) - 2);
}

INSTANTIATE_TEST_SUITE_P(Closings, BannerDuringReviveTest,
                         ::testing::Combine(::testing::Values(OfferEnd::Accepted, OfferEnd::Declined,
                                                              OfferEnd::TimedOut),
                                            ::testing::Values(540), ::testing::Values(960)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Wide, BannerDuringReviveTest,
                         ::testing::Values(std::tuple{OfferEnd::Declined, 1280, 720}), CaseName);
INSTANTIATE_TEST_SUITE_P(Shapes, RunningBannerTest,
                         ::testing::Values(std::tuple{OfferEnd::Declined, 540, 960},
                                           std::tuple{OfferEnd::Declined, 1280, 720}),
                         CaseName);

TEST_F(EndToEndTest, AcceptingTheReviveInTestModeRevivesAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    GameManager::instance->SetEnableAchievements(true);
    ASSERT_NO_FATAL_FAILURE(StartMatch(true));
    KillHuman();
    Seconds(1.5f);
    ASSERT_TRUE(UI()->RvPanelShown());
    Tap(R().AcceptRVButton.get());
    EXPECT_FALSE(UI()->RvPanelShown());
    ASSERT_TRUE(Human());
    EXPECT_FALSE(Human()->IsDead());
    EXPECT_EQ(Settings::GetInt("Revive"), 1);
    Seconds(0.4f);
    EXPECT_FALSE(R().RVPanel->gameObject()->activeSelf());
    // The count stopped with the pop-up: the match goes on unless the human dies again.
    WatchDeaths();
    Seconds(4.f);
    if (UI()->CurrentScreen() != UIManager::Screen::Game) {
        EXPECT_TRUE(diedOnTheBoard);
    }
}

// Achievements do not count in maps games: the revive is given, the counter stays.
TEST_F(EndToEndTest, AReviveTakenInAMapsGameIsNotCounted) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    GameManager::instance->SetEnableAchievements(true);
    Settings::SetInt(StoredData::isFirstEnter, 1);
    GameManager::instance->PlayInMap();
    Seconds(1.f);
    ASSERT_TRUE(Human());
    KillHuman();
    Seconds(1.5f);
    ASSERT_TRUE(UI()->RvPanelShown());
    Tap(R().AcceptRVButton.get());
    ASSERT_TRUE(Human());
    EXPECT_FALSE(Human()->IsDead());
    EXPECT_FALSE(Settings::HasKey("Revive"));
}

TEST_F(EndToEndTest, ARewardJustBeforeTheCountEndsKeepsThePlayerAlive) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(StartMatch(true));
    KillHuman();
    Seconds(1.05f);
    ASSERT_TRUE(UI()->RvPanelShown());
    Seconds(4.9f);  // the pop-up takes 0.3 s to close: the count must not finish in that time
    ASSERT_TRUE(UI()->RvPanelShown());
    WatchDeaths();
    R().RVPanel->RequestVideo();
    ASSERT_TRUE(Human());
    EXPECT_FALSE(Human()->IsDead());
    Seconds(1.5f);
    if (UI()->CurrentScreen() != UIManager::Screen::Game) {
        EXPECT_TRUE(diedOnTheBoard);
    }
    EXPECT_FALSE(Human() && Human()->IsKilled() && !diedOnTheBoard);
}

TEST_F(EndToEndTest, WithCoinsTheGameOverAwardsThem) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    GameManager::instance->SetEnableCoins(true);
    UI()->Home();
    Seconds(0.2f);
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    Seconds(1.5f);  // the first share of the board is known
    KillHuman();
    Seconds(1.5f);
    Tap(R().RefuseRVButton.get());
    Seconds(1.5f);
    ASSERT_EQ(UI()->CurrentScreen(), UIManager::Screen::GameOver);
    Snapshot("screen_gameover_coins");
    int coins = Settings::GetInt(StoredData::COINS, -1);
    EXPECT_GT(coins, 0);
    EXPECT_EQ(R().CoinsRewardTotal->text, std::to_string(coins));
    EXPECT_TRUE(R().WithCoins->activeSelf());
}

TEST_F(EndToEndTest, TheScreensInEnglish) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    LocalizationManager::GetInstance().setLang("en");
    Seconds(0.1f);
    Snapshot("screen_home_en");
    Transform* label = PlayButton()->transform()->Find("Label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->gameObject()->GetComponent<Text>()->text, "PLAY");
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    KillHuman();
    Seconds(1.6f);
    Snapshot("screen_revive_en");
}

// Every text of a screen in one language: switched on the home screen from the other one, the
// default name in the field, the HUD's best label, the human's name and the bots' names follow,
// and so does the age badge's caption.
class OneLanguageTest : public EndToEndTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OneLanguageTest, SwitchedOnTheHomeScreenEveryTextFollows) {
    const std::string lang = GetParam();
    const bool chinese = lang == LocalizationManager::chinese;
    auto hasCjk = [](const std::string& s) {
        return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE3; });
    };
    LocalizationManager::runLanguage.clear();
    Settings::SetString(StoredData::lang,
                        chinese ? LocalizationManager::english : LocalizationManager::chinese);
    ASSERT_NO_FATAL_FAILURE(Boot());
    Settings::SetString(StoredData::PLAYER_PREFS_PLAYER_NAME,
                        Phrases::GetTranslation("PLAYER"));  // as stored
    LocalizationManager::GetInstance().setLang(lang);
    Seconds(0.2f);
    const std::string player = Phrases::GetTranslation("PLAYER"), best = Phrases::GetTranslation("BEST");
    EXPECT_EQ(player, chinese ? "玩家" : "Player");
    EXPECT_EQ(R().NameField->text(), player);
    Transform* caption = Engine::Find("AgeBadge")->transform()->Find("CaptionPill/Caption");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->gameObject()->GetComponent<Text>()->text, chinese ? "适龄提示" : "Age rating");

    ASSERT_NO_FATAL_FAILURE(StartMatch());
    Seconds(3.f);
    EXPECT_EQ(Human()->PlayerName, player);
    EXPECT_EQ(R().GameBestScore->text.rfind(best + " ", 0), 0u) << R().GameBestScore->text;
    for (Player* p : ZoneManager::Instance()->GetPlayers()) {
        if (!p->IsIA || chinese) continue;
        EXPECT_FALSE(hasCjk(p->PlayerName)) << p->PlayerName;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, OneLanguageTest, ::testing::Values("zh", "en"));

TEST_F(EndToEndTest, AWinnerStaysOnTheBoardUntilHome) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(StartMatch(true));
    Seconds(2.f);
    Player* human = Human();
    ASSERT_TRUE(human);
    Ref<Player> winner(human);
    UI()->SetGameOverScore(human->ZonePercent, human->KillCount());  // as at 100 %
    human->WinFinish();
    EXPECT_EQ(UI()->CurrentScreen(), UIManager::Screen::GameOver);
    EXPECT_EQ(UI()->VictoryPlayer(), human);
    EXPECT_FALSE(R().GameOverScoreBarContent->activeSelf());
    R().VictoryFX->SetActive(true);  // the winner's own celebration
    Seconds(0.5f);
    EXPECT_NEAR(R().GameOverScoreText->transform()->localScale().x, 1.5f, 1e-3f);
    Snapshot("screen_victory");
    // The card's heading is the win's, not "game over".
    Transform* heading = R().GameOverContent->transform()->Find("Heading/Title");
    ASSERT_TRUE(heading);
    auto say = [](const char* key) { return LocalizationManager::GetInstance().GetValue(key).value_or("?"); };
    EXPECT_EQ(heading->gameObject()->GetComponent<Text>()->text, say("GAMEOVER_WIN_TITLE"));
    Seconds(6.f);  // the clean-up after 5 s leaves the winner alone
    EXPECT_TRUE(winner);
    Tap(R().OkButton.get());
    EXPECT_EQ(UI()->CurrentScreen(), UIManager::Screen::Home);
    EXPECT_FALSE(R().VictoryFX->activeSelf());
    EXPECT_TRUE(R().GameOverScoreBarContent->activeSelf());
    EXPECT_EQ(UI()->VictoryPlayer(), nullptr);
    Frame();
    EXPECT_FALSE(winner);
    // The next game over, a loss, says so from its first frame.
    UI()->ShowGameOver(false, nullptr);
    Frame();
    EXPECT_EQ(heading->gameObject()->GetComponent<Text>()->text, say("GAMEOVER_TITLE"));
}

// The back key goes one step back at a time through a real match: given up (confirmed) it ends
// as a final death does, with the result shown; game over goes home; home quits. A give-up while
// the revive offer is on its way gets no offer.
TEST_F(EndToEndTest, TheBackKeyStepsBackFromAMatchToGameOverToHomeThenQuits) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    auto back = [this] {
        InputState& in = Engine::Service<InputState>();
        in.KeyDown(KeyCode::Escape);
        Frame();
        in.KeyUp(KeyCode::Escape);
        Frame();
    };
    for (bool deadFirst : {false, true}) {
        SCOPED_TRACE(deadFirst ? "dead, the offer on its way" : "alive");
        ASSERT_NO_FATAL_FAILURE(StartMatch(true));
        Seconds(1.f);
        if (deadFirst) KillHuman();
        back();
        EXPECT_EQ(UI()->CurrentScreen(), UIManager::Screen::Game) << "one press loses nothing";
        back();
        Seconds(2.5f);
        EXPECT_FALSE(UI()->RvPanelShown());
        ASSERT_EQ(UI()->CurrentScreen(), UIManager::Screen::GameOver);
        EXPECT_NE(R().GameOverScoreText->text.find('%'), std::string::npos);
        Seconds(0.5f);
        back();
        ASSERT_EQ(UI()->CurrentScreen(), UIManager::Screen::Home);
        EXPECT_FALSE(Engine::QuitRequested());
        Seconds(0.5f);
    }
    back();
    EXPECT_TRUE(Engine::QuitRequested());
}

}  // namespace

// The music switch in the settings bar: off silences the game on the next frame and shows the
// crossed-out face; on again brings both back. The choice is kept.
TEST_F(EndToEndTest, TheMusicSwitchMutesAndRestores) {
    Boot();
    SettingsBar* bar = R().SettingsBar.get();
    ASSERT_NE(bar, nullptr);
    Tap(bar->references.SettingsButton.get());
    Seconds(0.4f);
    Image* on = bar->references.MusicOnImage.get();
    Image* off = bar->references.MusicOffImage.get();
    EXPECT_TRUE(on->gameObject()->activeSelf());
    EXPECT_FALSE(off->gameObject()->activeSelf());
    EXPECT_EQ(Audio::MasterVolume(), 1.f);
    Snapshot("issue-17-fx-settings-music");
    Tap(bar->references.MusicButton.get());
    EXPECT_EQ(Settings::GetInt(StoredData::music, -1), 0);
    EXPECT_EQ(Audio::MasterVolume(), 0.f);
    EXPECT_FALSE(on->gameObject()->activeSelf());
    EXPECT_TRUE(off->gameObject()->activeSelf());
    Snapshot("issue-17-fx-settings-music-off");
    Tap(bar->references.MusicButton.get());
    EXPECT_EQ(Settings::GetInt(StoredData::music, -1), 1);
    EXPECT_EQ(Audio::MasterVolume(), 1.f);
    EXPECT_TRUE(on->gameObject()->activeSelf());
}
