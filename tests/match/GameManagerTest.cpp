/*
 * Drives the game manager frame by frame through the shared fixture and checks the values it
 * derives, loads, shows and stores. Values seeded in Settings must be in place before
 * MakeGameManager, because coins are read on creation and the best score and vibration are checked
 * after the first frame. From there, tests call the manager or the UI and follow the effect into
 * the store and onto the screen. Timing matters too: several tests count exact frames to pin down
 * when the start, a path refresh or the game over screen happens.
 */
#include <gtest/gtest.h>

#include "core/StoredData.h"
#include "participants/Player.h"
#include "platform/storage/Settings.h"
#include "tests/core/game/GameFixture.h"

namespace {

TEST_F(GameFixture, SpeedZoomAndFrameRateFollowTheSwitches) {
    // Each row gives the four switches, then the expected speed shared by player and bots, the
    // bots' turn rate, the camera size range and the frame rate. The player's own turn rate stays
    // 8 in every row.
    struct Case {
        bool speed, medium, newZoom, lowFps;
        float speedValue, botTurn, minSize, maxSize;
        int fps;
    } cases[] = {
        {false, false, false, false, 10.f, 4.f, 20.f, 30.f, 60},
        {false, true, false, false, 12.5f, 6.f, 20.f, 30.f, 60},
        {true, false, true, false, 15.f, 8.f, 15.f, 20.f, 60},
        {true, true, false, true, 15.f, 8.f, 20.f, 30.f, 30},  // both speeds: the fast row wins
    };
    for (const Case& c : cases) {
        // gtest calls SetUp once per test, so after the reset each row has to call it again before
        // making a new manager.
        Engine::Reset();
        SetUp();
        MakeGameManager();
        gm->SetEnableSpeed(c.speed);
        gm->SetEnableMediumSpeed(c.medium);
        gm->SetEnableNewZoom(c.newZoom);
        gm->SetEnableLowFPS(c.lowFps);
        Frame();  // sizes, speeds and frame rate are derived before the first frame
        EXPECT_EQ(gm->PlayerSpeed, c.speedValue);
        EXPECT_EQ(gm->IASpeed, c.speedValue);
        EXPECT_EQ(gm->IARotationSpeed, c.botTurn);
        EXPECT_EQ(gm->PlayerRotationSpeed, 8.f);
        EXPECT_EQ(gm->CameraMinSize, c.minSize);
        EXPECT_EQ(gm->CameraMaxSize, c.maxSize);
        EXPECT_EQ(gm->Framerate(), c.fps);
    }
}

TEST_F(GameFixture, StartLoadsStoredValuesShowsHomeAndStartsThreeFramesLater) {
    Settings::SetInt(StoredData::COINS, 77);
    Settings::SetFloat(StoredData::PLAYER_PREFS_BEST_SCORE, 12.5f);
    Settings::SetInt(StoredData::PLAYER_PREFS_VIBRATION, 2);  // any value but 1 is off
    MakeGameManager();
    EXPECT_EQ(gm->Coins(), 77);  // on creation
    Frame();
    EXPECT_EQ(gm->BestScore(), 12.5f);
    EXPECT_FALSE(gm->Vibrations());
    EXPECT_EQ(ui->ShownBestScore(), 12.5f);
    EXPECT_EQ(ui->ShownCoins(), 77);
    EXPECT_EQ(ui->CurrentScreen(), UIManager::Screen::Home);
    EXPECT_TRUE(gm->EnableBanner());
    // The Frame() above was frame one, so the flag is checked after frames one, two and three.
    EXPECT_FALSE(gm->IsStarted);
    Frames(1);
    EXPECT_FALSE(gm->IsStarted);
    Frames(1);
    EXPECT_TRUE(gm->IsStarted);  // end of the third frame
}

TEST_F(GameFixture, VibrationDefaultsOnAndTogglesThroughTheStore) {
    MakeGameManager();
    Frame();
    EXPECT_TRUE(gm->Vibrations());
    // SetVibration flips the setting and returns the new state, so the first call gives false and
    // stores 0.
    EXPECT_FALSE(gm->SetVibration());
    // The -1 default tells a missing key apart from a stored 0.
    EXPECT_EQ(Settings::GetInt(StoredData::PLAYER_PREFS_VIBRATION, -1), 0);
    EXPECT_TRUE(gm->SetVibration());
    EXPECT_EQ(Settings::GetInt(StoredData::PLAYER_PREFS_VIBRATION, -1), 1);
}

// Queues a refresh box in its update; placed before or after the game manager in update order.
class Queuer : public Component {
public:
    // The exact match in Update makes one request per value set; assigning a later frame arms it
    // again.
    int atFrame = -1;
    void Update() override {
        if (Time::frameCount() == atFrame)
            GameManager::instance->AddAstarRecalculation(Bounds({0, 0, 0}, {2, 2, 0}));
    }
};

// Creation order sets the update order here: before, game manager, after. In both cases the box is
// applied one frame after the first manager step that can see it: a request ahead of step 3 is
// applied in frame 4, while one made after step 6 is first seen in frame 7 and applied in frame 8.
TEST_F(GameFixture, PathRefreshIsAppliedOneOrTwoFramesAfterTheRequest) {
    auto* before = Engine::CreateObject("before")->AddComponent<Queuer>();
    MakeGameManager();
    auto* after = Engine::CreateObject("after")->AddComponent<Queuer>();
    Frames(2);
    before->atFrame = 3;  // runs ahead of the game manager's step of frame 3
    Frames(3);
    ASSERT_EQ(gm->AppliedAstarFrames().size(), 1u);
    EXPECT_EQ(gm->AppliedAstarFrames()[0], 4);  // k + 1
    after->atFrame = 6;                         // the game manager's step of frame 6 already ran
    Frames(3);
    ASSERT_EQ(gm->AppliedAstarFrames().size(), 2u);
    EXPECT_EQ(gm->AppliedAstarFrames()[1], 8);  // k + 2
}

TEST_F(GameFixture, CoinRewardsRoundHalfToEvenAndCoinsCanBeSwitchedOff) {
    EXPECT_EQ(GameManager::GetCoinsRewardFromScore(12.34f), 123);
    // 0.25 * 10 = 2.5 goes to the even 2, and 3.5 below goes to the even 4. 0.35f is slightly
    // under 0.35, so the product reaches 3.5 only when rounded to float; in double it would give
    // 3.
    EXPECT_EQ(GameManager::GetCoinsRewardFromScore(0.25f), 2);
    EXPECT_EQ(GameManager::GetCoinsRewardFromScore(0.35f), 4);
    EXPECT_EQ(GameManager::GetCoinsRewardFromKill(3), 30);

    Settings::SetInt(StoredData::COINS, 5);
    MakeGameManager();
    Frame();
    ui->SetGameOverScore(12.34f, 3);  // coins off by default
    EXPECT_EQ(gm->Coins(), 5);
    EXPECT_EQ(Settings::GetInt(StoredData::COINS), 5);
    gm->SpendCoins(1);
    EXPECT_EQ(gm->Coins(), 5);

    gm->SetEnableCoins(true);
    ui->SetGameOverScore(12.34f, 3);
    // The old balance plus 123 for the score and 10 for each of 3 kills makes 158.
    EXPECT_EQ(gm->Coins(), 5 + 123 + 30);
    EXPECT_EQ(Settings::GetInt(StoredData::COINS), 158);
    EXPECT_EQ(ui->ShownCoins(), 158);
    EXPECT_FALSE(gm->CanSpendCoin(159));
    gm->SpendCoins(159);  // too few: nothing changes
    EXPECT_EQ(gm->Coins(), 158);
    gm->SpendCoins(100);
    EXPECT_EQ(Settings::GetInt(StoredData::COINS), 58);
}

TEST_F(GameFixture, BestScoreInMapsModeLeavesTheClassicKeyAlone) {
    auto map0 = std::make_shared<MapDatas>();
    map0->m_Order = 0;
    map0->m_UnlockValue = 49.f;
    auto map1 = std::make_shared<MapDatas>();
    map1->m_Order = 1;
    maps->references.Levels = {map0, map1};
    Settings::SetFloat(StoredData::PLAYER_PREFS_BEST_SCORE, 3.f);
    MakeGameManager();
    Frame();
    maps->SetCurrentLevel(0);
    gm->PlayInMap();
    // 50 passes map 0's unlock value of 49, which is what opens map 1.
    gm->SetBestScore(50.f);
    EXPECT_EQ(Settings::GetFloat(StoredData::PLAYER_PREFS_BEST_SCORE), 3.f);
    EXPECT_EQ(Settings::GetFloat("PLAYER_PREFS_BEST_FOR_LEVEL_0"), 50.f);
    EXPECT_TRUE(Settings::HasKey("PLAYER_PREFS_COLOR_FOR_LEVEL0"));
    EXPECT_TRUE(Settings::HasKey("PLAYER_PREFS_UNLOCKED_LEVEL_1"));  // 50 % of map 0 opens map 1
    EXPECT_EQ(Settings::GetInt("PLAYER_PREFS_LAST_UNLOCKED_LEVEL"), 1);
    // Back to a classic match: the classic key is written again.
    gm->Play(false);
    EXPECT_FALSE(gm->IsMapsGame());
    EXPECT_EQ(maps->GetCurrentLevelIndex(), -1);
    // 4 beats the stored classic 3, and the 50 reached on map 0 does not count against it.
    gm->SetBestScore(4.f);
    EXPECT_EQ(Settings::GetFloat(StoredData::PLAYER_PREFS_BEST_SCORE), 4.f);
    EXPECT_EQ(ui->ShownBestScore(), 4.f);
}

TEST_F(GameFixture, MapsGameOverCountsGamesPerMap) {
    auto map = std::make_shared<MapDatas>();
    // The order differs from the list index 0 on purpose: the count key ends in 7, so it follows
    // m_Order.
    map->m_Order = 7;
    maps->references.Levels = {map};
    MakeGameManager();
    Frame();
    gm->OnGameOver(1234, 2);  // classic: nothing
    EXPECT_FALSE(Settings::HasKey("PLAYER_PREFS_LEVEL_GAME_COUNT_7"));
    maps->SetCurrentLevel(0);
    gm->PlayInMap();
    gm->OnGameOver(1234, 2);
    gm->OnGameOver(10, 0);
    EXPECT_EQ(Settings::GetInt("PLAYER_PREFS_LEVEL_GAME_COUNT_7"), 2);
}

TEST_F(GameFixture, GameOverScreenShowsAfterTheDelay) {
    MakeGameManager();
    Frame();
    gm->CallDelayedGameOver(0.5f, true);
    // At 60 frames a second 0.5 s is 30 frames, so the checks fall one frame before and one frame
    // after the deadline.
    Frames(29);
    EXPECT_NE(ui->CurrentScreen(), UIManager::Screen::GameOver);
    Frames(2);
    EXPECT_EQ(ui->CurrentScreen(), UIManager::Screen::GameOver);
}

TEST_F(GameFixture, ReviveHooksWithoutAHumanOnlyHideTheOffer) {
    MakeGameManager();
    Frame();
    // The panel has to be up first, or the check that dismissing hides it would prove nothing.
    ui->ShowRvPanel();
    gm->DismissRewardedVideo();
    EXPECT_FALSE(ui->RvPanelShown());
    gm->OnRewardedVideo(true);  // nobody to revive: nothing happens
    // Nothing is compared after this: the test passes if the calls return without a human player.
    gm->AdaptCamera();
    SUCCEED();
}

}  // namespace
