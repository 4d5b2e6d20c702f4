/*
 * Checks how the screenshot album treats its list of picture paths and the files those paths name.
 * Tests either write a list into the settings for Load to filter or hand one straight to Trim,
 * which shortens it from the front, oldest first, and deletes the pictures it drops. Files are
 * created in a temporary data folder, so the checks can compare the returned list with what is
 * left on disk. The last test fixes the album's clock to see how names stay distinct.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/StoredData.h"
#include "platform/log/Log.h"
#include "platform/resources/JsonUtility.h"
#include "platform/storage/Settings.h"
#include "screens/ScreenshotAlbum.h"
#include "tests/screens/TempDataFolder.h"
#include "tests/support/EngineFixture.h"

namespace {

// Builds the stored name of picture i, different for each i the tests use. Minutes and seconds
// repeat after 3600, so larger numbers also carry i as a suffix: 1400 gives 00-23-20 and 5000
// gives 00-23-20_5000.
std::string Name(int i) {
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "2026-01-01_00-%02d-%02d", i / 60 % 60, i % 60);
    return ScreenshotAlbum::ShortName(540, 540,
                                      i >= 3600 ? stamp + std::string("_") + std::to_string(i) : stamp);
}

class ScreenshotAlbumTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Log::SetConsoleLevel(LogLevel::Error);
    }
    void TearDown() override {
        // The clock is set on the class, not on an object, so one test's fixed time would
        // otherwise carry over into the next test.
        ScreenshotAlbum::SetClock(nullptr);
        Log::SetConsoleLevel(LogLevel::Info);
        EngineFixture::TearDown();
    }
    // Writes the list directly under the settings key that Load reads, without going through the
    // album, so entries it would refuse can be put there.
    void Store(const std::vector<std::string>& paths) {
        ScreenshotItems items;
        items.ScreenshotPaths = paths;
        Settings::SetString(StoredData::screenshotPaths, JsonUtility::ToJson(items));
    }
    // A picture file for a stored name.
    void Picture(const std::string& stored) { folder.Touch("data" + stored, "png"); }
    TempDataFolder folder;
};

TEST_F(ScreenshotAlbumTest, HostileEntriesAreDroppedAndNothingOutsideThePicturesIsTouched) {
    // What lies around the pictures: the store's neighbours, a file beside the folder, a file
    // one level up and a link that leads out of it.
    const std::string victims[] = {"outside/victim.png", "data/keep.png", "data/screenshots/notes.txt",
                                   "data/screenshots/screen_1.txt", "victim.png"};
    for (const std::string& v : victims) folder.Touch(v);
    // The link below needs its parent folder to exist; create_directories also accepts one that is
    // already there.
    std::filesystem::create_directories(folder.data / "screenshots");
    std::filesystem::create_symlink(folder.root / "outside" / "victim.png",
                                    folder.data / "screenshots" / "screen_link.png");
    const std::string good = Name(1);
    Picture(good);

    const std::vector<std::string> hostile = {
        "/screenshots/../../outside/victim.png",
        "/screenshots/screen_../../victim.png",
        "/screenshots/screen_a/../../keep.png",
        "/etc/passwd",
        "/outside/victim.png",
        "screenshots/screen_1.png",          // not from the folder's root
        "/screenshots/sub/screen_1.png",     // another folder
        "/screenshots/screen_1.png\\..\\x",  // another separator
        "/screenshots/screen_1\n.png",
        "/screenshots/screen_1.txt",
        "/screenshots/screen_.png",
        "/keep.png",
        "",
        "/screenshots/screen_link.png",  // a picture name whose file leads outside
        "/screenshots/screen_" + std::string(5000, 'a') + ".png",
    };
    std::vector<std::string> stored = {good};
    stored.insert(stored.end(), hostile.begin(), hostile.end());
    stored.push_back(good);  // listed twice: retention would delete a file still listed
    Store(stored);

    bool changed = false;
    ScreenshotItems items = ScreenshotAlbum::Load(&changed);
    EXPECT_TRUE(changed);
    // One entry is left: the hostile ones are dropped and the second copy of the good name is
    // merged into the first.
    EXPECT_EQ(items.ScreenshotPaths, std::vector<std::string>{good});
    // Nothing a hostile entry names is ever read or deleted, even by a retention of zero.
    for (const std::string& h : hostile) EXPECT_TRUE(ScreenshotAlbum::Resolve(h).empty()) << h.substr(0, 60);
    Store(stored);
    ScreenshotItems all;
    all.ScreenshotPaths = stored;  // as if the list had been taken unchecked
    ScreenshotAlbum::Trim(all, 0);
    for (const std::string& v : victims) EXPECT_TRUE(folder.Has(v)) << v;
    // is_symlink looks at the link itself and not at its target, so this notices a deleted link
    // even while the victim file is still there.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.data / "screenshots" / "screen_link.png"));
    EXPECT_FALSE(folder.Has("data" + good));  // the one real picture went
}

// Load only filters; the cut to a hundred is made by Trim. Of the 10000 entries 200 are real, at
// 0, 50, up to 9950, and the other 9800 point outside the pictures. Trim drops the first 100 of
// the real ones, 0 to 4950, so the list then starts at 100 * 50 = 5000.
TEST_F(ScreenshotAlbumTest, AStoredListOfTenThousandEntriesLoadsToTheNewestHundred) {
    folder.Touch("outside/victim.png");
    std::vector<std::string> stored;
    for (int i = 0; i < 10000; ++i) {
        if (i % 50 == 0) {
            stored.push_back(Name(i));  // 200 real pictures among them
            Picture(stored.back());
        } else {
            stored.push_back("/screenshots/../../outside/victim.png");
        }
    }
    Store(stored);
    const int max = 100;
    ScreenshotItems items = ScreenshotAlbum::Load();
    ASSERT_EQ(items.ScreenshotPaths.size(), 200u);
    EXPECT_EQ(ScreenshotAlbum::Trim(items, max), 100);
    // Must stop the test on failure, because front() on an empty list is undefined.
    ASSERT_EQ(items.ScreenshotPaths.size(), 100u);
    EXPECT_EQ(items.ScreenshotPaths.front(), Name(5000));
    EXPECT_FALSE(folder.Has("data" + Name(4950)));
    EXPECT_TRUE(folder.Has("data" + Name(5000)));
    EXPECT_TRUE(folder.Has("outside/victim.png"));
}

// With 104 entries and a limit of 100, Trim has to drop entries 0 to 3. Files 0 and 2 are already
// missing, yet they count towards the 4 it returns, and files 1 and 3 are still deleted.
TEST_F(ScreenshotAlbumTest, MissingOldFilesDropTheirEntriesAndTrimmingGoesOn) {
    std::vector<std::string> list;
    for (int i = 0; i < 104; ++i) {
        list.push_back(Name(i));
        if (i != 0 && i != 2) Picture(list.back());  // the oldest and the third were deleted by hand
    }
    ScreenshotItems items;
    items.ScreenshotPaths = list;
    EXPECT_EQ(ScreenshotAlbum::Trim(items, 100), 4);
    EXPECT_EQ(items.ScreenshotPaths.size(), 100u);
    EXPECT_EQ(items.ScreenshotPaths.front(), Name(4));
    for (int i : {1, 3}) EXPECT_FALSE(folder.Has("data" + Name(i)));
    EXPECT_TRUE(folder.Has("data" + Name(4)));
}

TEST_F(ScreenshotAlbumTest, BadStoredTextGivesAnEmptyList) {
    // Four ways to be wrong: not JSON at all, an array where an object belongs, a number where the
    // list belongs, and a list without a single string in it.
    for (const char* text :
         {"not json", "[1,2]", "{\"ScreenshotPaths\": 7}", "{\"ScreenshotPaths\": [1, null]}"}) {
        Settings::SetString(StoredData::screenshotPaths, text);
        EXPECT_TRUE(ScreenshotAlbum::Load().ScreenshotPaths.empty()) << text;
    }
    Settings::DeleteKey(StoredData::screenshotPaths);
    // Starts as true so that the check below proves Load writes false itself when nothing is
    // stored.
    bool changed = true;
    EXPECT_TRUE(ScreenshotAlbum::Load(&changed).ScreenshotPaths.empty());
    EXPECT_FALSE(changed);
}

TEST_F(ScreenshotAlbumTest, TwoPicturesInOneSecondGetTheirOwnNames) {
    // A fixed time makes each stamp in this test fall in the same second.
    ScreenshotAlbum::SetClock([] { return std::time_t(1767225600); });
    ScreenshotItems items;
    std::string first = ScreenshotAlbum::UniqueStamp(540, 540, items);
    // Compared with Timestamp for the same instant, not with a written-out time, so the check does
    // not depend on the time zone.
    EXPECT_EQ(first, ScreenshotAlbum::Timestamp(1767225600));
    EXPECT_EQ(first.size(), std::string("yyyy-MM-dd_HH-mm-ss").size());
    // Listing the name is enough to make it taken; no file is created for it.
    items.ScreenshotPaths.push_back(ScreenshotAlbum::ShortName(540, 540, first));
    std::string second = ScreenshotAlbum::UniqueStamp(540, 540, items);
    EXPECT_EQ(second, first + "_2");
    // A file left from an earlier run counts as taken too, and a suffixed name is still ours.
    Picture(ScreenshotAlbum::ShortName(540, 540, second));
    EXPECT_EQ(ScreenshotAlbum::UniqueStamp(540, 540, items), first + "_3");
    EXPECT_TRUE(ScreenshotAlbum::IsPictureName(ScreenshotAlbum::ShortName(540, 540, first + "_3")));
}

}  // namespace
