/*
 * Pins down how values are written to the settings store and read back: key names, flags, colours,
 * dates, percentages and counts. Each test works on the in-memory store and often writes through
 * Settings directly, so that StoredData has to cope with values it would not have written itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/StoredData.h"
#include "platform/log/Log.h"
#include "platform/storage/Settings.h"

namespace {

TEST(StoredDataTest, KeyFamiliesAndEncodings) {
    Settings::UseMemory();
    EXPECT_EQ(StoredData::ColorForLevel(3), "PLAYER_PREFS_COLOR_FOR_LEVEL3");
    EXPECT_EQ(StoredData::ColorShadowForLevel(3), "PLAYER_PREFS_COLORSHADOW_FOR_LEVEL3");
    // This key has an underscore before the number and the two colour keys have none; saved data
    // depends on the exact text.
    EXPECT_EQ(StoredData::BestForLevel(3), "PLAYER_PREFS_BEST_FOR_LEVEL_3");
    EXPECT_EQ(StoredData::UnlockedLevel(2), "PLAYER_PREFS_UNLOCKED_LEVEL_2");
    EXPECT_EQ(StoredData::LevelGameCount(4), "PLAYER_PREFS_LEVEL_GAME_COUNT_4");
    EXPECT_EQ(StoredData::UnlockedSkin("CUBE"), "UNLOCKED_SKIN_CUBE");
    EXPECT_EQ(StoredData::AchievementValidated("KillXPlayer10"), "KillXPlayer10_v");

    struct {
        int stored;
        bool reads;
    } flags[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (auto f : flags) {
        Settings::SetInt("flag", f.stored);
        // Passing true as the fallback shows that 0, 2 and -1 are really read as false, not
        // replaced by the default.
        EXPECT_EQ(StoredData::GetFlag("flag", true), f.reads) << f.stored;
    }
    Settings::DeleteKey("flag");
    EXPECT_TRUE(StoredData::GetFlag("flag", true));
    Settings::SetString("flag", "1");  // a text is not a flag
    EXPECT_FALSE(StoredData::GetFlag("flag", true));

    StoredData::SetColor("c", Color(1.f, 0.5f, 0.f, 0.3f));
    // Half of 255 is 127.5, stored as 128 or hex 80; alpha is dropped.
    EXPECT_EQ(Settings::GetString("c"), "FF8000");
    EXPECT_EQ(*StoredData::GetColor("c"), Color::FromBytes(255, 128, 0));
    EXPECT_FALSE(StoredData::GetColor("none"));

    long long t = 1798000000;  // 2026-12-23 UTC or thereabouts
    auto shortBack = StoredData::ParseDate(StoredData::FormatShortDate(t));
    ASSERT_TRUE(shortBack);
    // Only the day survives: 1798000000 less the remainder 16000 gives 1797984000, midnight UTC.
    EXPECT_EQ(*shortBack, t - t % 86400);
    EXPECT_EQ(StoredData::ParseDate(StoredData::FormatDateTime(t)), t);
    EXPECT_FALSE(StoredData::ParseDate("yesterday"));
    Settings::UseMemory();
}

// Bests and counts as an edited or damaged store may hold them: anything but a percent or a
// count reads as 0 with a warning, and stays in the store until a real result replaces it.
TEST(StoredDataTest, SharesAndCountsOutsideTheirRangeReadAsZero) {
    Settings::UseMemory();
    struct {
        float stored;
        float reads;
    } shares[] = {{37.5f, 37.5f}, {0.f, 0.f}, {100.f, 100.f}, {-3.f, 0.f},
                  {100.5f, 0.f},  {NAN, 0.f}, {INFINITY, 0.f}};
    for (auto c : shares) {
        Settings::SetFloat("best", c.stored);
        // A new capture for each case keeps the warnings of earlier cases out of the count.
        LogCapture log;
        EXPECT_EQ(StoredData::GetShare("best"), c.reads) << c.stored;
        // NAN equals nothing, so its row also expects one warning.
        EXPECT_EQ(log.Count(LogLevel::Warning), c.reads == c.stored ? 0 : 1) << c.stored;
        EXPECT_TRUE(Settings::HasKey("best"));
    }
    Settings::SetInt("coins", -40);
    EXPECT_EQ(StoredData::GetCount("coins"), 0);
    EXPECT_EQ(Settings::GetInt("coins"), -40);
    Settings::SetInt("coins", INT32_MAX);
    // A count has no upper limit below the type's own.
    EXPECT_EQ(StoredData::GetCount("coins"), INT32_MAX);
    EXPECT_EQ(StoredData::GetCount("absent"), 0);
    Settings::UseMemory();
}

}  // namespace
