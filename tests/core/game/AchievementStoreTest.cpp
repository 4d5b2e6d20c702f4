/*
 * Walks one achievement store through its whole life: switched off, switched on, overlaid with
 * temporary values, and finally shut out by a maps game. The steps share one store and one event
 * counter, so each expectation depends on the calls before it.
 */
#include <gtest/gtest.h>

#include "platform/storage/Settings.h"
#include "progression/AchievementManager.h"
#include "tests/core/game/GameFixture.h"

namespace {

TEST_F(GameFixture, AchievementStoreIsGatedKeepsBestsAndFiresEvents) {
    auto* am = Engine::CreateObject("ach")->AddComponent<AchievementManager>();
    MakeGameManager();
    int fired = 0;
    // The listener is held through a shared pointer because StopListening is handed the same one
    // to find it again.
    auto listener = std::make_shared<std::function<void()>>([&] { ++fired; });
    am->StartListening("Kill", listener);

    am->SetPersistentData(AchievementKeys::Kill, 3, true);  // switched off: nothing
    EXPECT_FALSE(Settings::HasKey("Kill"));
    EXPECT_EQ(fired, 0);

    gm->SetEnableAchievements(true);
    am->SetPersistentData(AchievementKeys::Kill, 3, true);
    am->SetPersistentData(AchievementKeys::Kill, 2, true);  // not a best: kept, event still fires
    EXPECT_EQ(Settings::GetInt("Kill"), 3);
    EXPECT_EQ(fired, 2);
    am->IncrementPersistentData(AchievementKeys::Revive, 1);
    am->IncrementPersistentData(AchievementKeys::Revive, 1);
    // Increments add up, 1 + 1 = 2, where setting a value keeps the higher one.
    EXPECT_EQ(am->GetData(AchievementKeys::Revive), 2);

    am->SetTemporaryData(AchievementKeys::Kill, 9);  // a temporary value hides the stored one
    EXPECT_EQ(am->GetData(AchievementKeys::Kill), 9);
    EXPECT_EQ(Settings::GetInt("Kill"), 3);
    am->ResetTemporaryData();
    EXPECT_EQ(am->GetData(AchievementKeys::Kill), 3);

    am->StopListening("Kill", listener);
    // Nobody listens under this name, and the call must simply do nothing.
    am->StopListening("Nothing", listener);
    am->SetPersistentData(AchievementKeys::Kill, 5, false);
    // One more than the 2 counted above, over the temporary value, its reset and the write made
    // after listening stopped.
    EXPECT_EQ(fired, 3);

    // Maps games never feed achievements.
    gm->PlayInMap();
    am->IncrementPersistentData(AchievementKeys::Revive, 1);
    EXPECT_EQ(am->GetData(AchievementKeys::Revive), 2);
}

}  // namespace
