#include <gtest/gtest.h>

#include "arena/MapsManager.h"
#include "core/Phrases.h"
#include "core/StoredData.h"
#include "match/GameManager.h"
#include "participants/NameManager.h"
#include "platform/storage/Settings.h"
#include "progression/InventoryManager.h"
#include "scenes/game/GameScene.h"
#include "tests/support/EngineFixture.h"

// The first start of the game on a machine with nothing stored: what the match core reads from the
// empty store, and what it writes on its own.
namespace {

class FreshInstall : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterGameScenes();
        Engine::LoadSceneNow("game");
        Frames(3);
    }
};

TEST_F(FreshInstall, StartsWithNothingWonAndEverythingOn) {
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->Coins(), 0);
    EXPECT_EQ(gm->BestScore(), 0.f);
    EXPECT_TRUE(gm->Vibrations());
    EXPECT_FALSE(Settings::HasKey(StoredData::PLAYER_PREFS_VIBRATION)) << "nothing toggled, nothing stored";
    EXPECT_EQ(Settings::GetInt(StoredData::music, -1), 1) << "music on, and stored so";
    EXPECT_EQ(MapsManager::LastUnlockLevel(), 0);
    ASSERT_TRUE(NameManager::Instance);
    EXPECT_EQ(NameManager::Instance->GetPlayerName(), Phrases::GetTranslation("PLAYER"));
    ASSERT_TRUE(InventoryManager::instance);
    ASSERT_NE(InventoryManager::instance->GetCurrentSkin(), nullptr);
    EXPECT_EQ(InventoryManager::instance->GetCurrentSkin()->id, InventoryManager::instance->DefaultSkin());
}

}  // namespace
