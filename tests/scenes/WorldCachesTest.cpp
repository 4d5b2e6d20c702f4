#include <string>

#include "core/MatchEvents.h"
#include "core/Phrases.h"
#include "scenes/screens/ScreenIcons.h"
#include "services/LocalizationManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using WorldCachesTest = EngineFixture;

// What one match leaves in the game's caches is gone for the next: the phrase table's language,
// the dictionary's entries, the drawn icons and the event subscribers all belong to the world.
TEST_F(WorldCachesTest, ANewWorldStartsWithNoneOfTheLastOnesState) {
    const std::string deviceLanguage = Phrases::CurrentLanguage();
    const std::string otherLanguage = deviceLanguage == "Chinese" ? "English" : "Chinese";

    // The first "test": it changes everything it can reach.
    Phrases::SetCurrentLanguage(otherLanguage);
    ASSERT_EQ(LocalizationManager::GetInstance().Load("worldcache_probe=中=probe"), 1);
    auto heart = ScreenIcons::Heart();
    EXPECT_EQ(ScreenIcons::Heart(), heart);  // drawn once per world
    auto kept = MatchEvents::Subscribe<int>([](const int&) {});
    std::weak_ptr<Sprite> oldHeart = heart;
    heart.reset();

    Engine::Reset();

    // The second one sees a fresh world.
    EXPECT_EQ(Phrases::CurrentLanguage(), deviceLanguage);
    EXPECT_FALSE(LocalizationManager::GetInstance().GetValue("worldcache_probe"));
    EXPECT_TRUE(oldHeart.expired());  // the old world's icon went with it
    EXPECT_NE(ScreenIcons::Heart(), nullptr);
    EXPECT_EQ(MatchEvents::SubscriberCount(), 0u);
    EXPECT_FALSE(MatchEvents::Raise(0));
}

}  // namespace
