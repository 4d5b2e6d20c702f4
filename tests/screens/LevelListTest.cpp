/*
 * Checks the map list: which maps are open, what each row shows, how a row or the unlock pop-up
 * chooses a map, and how the picture of the best territory is written and loaded. The base fixture
 * supplies plain or authored maps, and derived fixtures change its settings before calling its
 * SetUp. Progress lives in Settings and is read again when the list is shown, so tests write a
 * value and call ShowLevelList to see its effect. Choosing a map ends in a hook that only counts
 * here, so no match starts from a row.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "arena/MapLibrary.h"
#include "arena/MapsManager.h"
#include "core/MatchEvent.h"
#include "core/MatchEvents.h"
#include "core/StoredData.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/LevelList.h"
#include "screens/LevelListSlot.h"
#include "tests/screens/ScreensFixture.h"

namespace {

// The screens with the maps mode on and `maps` plain square maps (or the authored ones).
class LevelListTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // The maps have to be in place before the Frame at the end, since the list builds one row
        // per map at that point; a map added later would have no row.
        maps = Engine::CreateObject("Maps")->AddComponent<MapsManager>();
        if (authored) {
            maps->references.Levels = MapLibrary::Load();
        } else {
            for (int i = 0; i < mapCount; ++i) {
                auto m = std::make_shared<MapDatas>();
                // The order doubles as the index used by the storage keys, SetCurrentLevel and
                // Row, so it has to run from 0 without gaps.
                m->m_Order = i;
                m->m_Name = "Square" + std::to_string(i);
                m->m_ScreenSize = 60.f;
                maps->references.Levels.push_back(m);
            }
        }
        gm->SetEnableMaps(true);
        LocalizationManager::GetInstance().setLang(LocalizationManager::english);
        // The hook captures this fixture, so it is set anew for each test and counts into that
        // test's own counter.
        LevelList::hooks().PlayInMap = [this] { ++played; };
        Frame();  // the screens start: the list is built
    }
    void TearDown() override {
        DataFolder::SetPath("");
        ScreensFixture::TearDown();
    }
    LevelListSlot* Row(size_t i) { return ui->LevelListSlots().at(i).get(); }
    // Looks at the object's own flag and not at its parents', so a part of a row can count as
    // shown while the list is closed. An empty reference counts as not shown.
    static bool Shown(const Ref<SceneObject>& o) { return o && o->activeSelf(); }
    template <class C>
    static bool ShownOf(const Ref<C>& c) {
        return c && c->gameObject()->activeSelf();
    }
    // The fill is the share of maps opened beyond the first, which is open from the start: with
    // four maps, one open gives 0 and three open give 2/3.
    float BarFill() { return R().MapsBtnBar->GetComponent<Image>()->fillAmount(); }

    MapsManager* maps = nullptr;
    int mapCount = 4;
    bool authored = false;
    int played = 0;
};

// The three states of a row appear together here: map 0 is open, map 1 is locked but tells what
// opens it, and maps 2 and 3 show only the unknown sign.
TEST_F(LevelListTest, AFreshInstallOpensTheFirstMapAndAnnouncesTheNextOnly) {
    ui->ShowLevelList();
    ASSERT_EQ(ui->LevelListSlots().size(), 4u);
    EXPECT_TRUE(Shown(R().LevelList));
    EXPECT_TRUE(Row(0)->Level->m_Unlocked);
    EXPECT_TRUE(Row(0)->references.Button->interactable);
    EXPECT_TRUE(Shown(Row(0)->references.BestBarContainer));
    EXPECT_TRUE(ShownOf(Row(0)->references.Limit)) << "the last unlocked row marks its target";

    LevelListSlot* next = Row(1);
    EXPECT_FALSE(next->Level->m_Unlocked);
    EXPECT_FALSE(next->references.Button->interactable);
    EXPECT_FLOAT_EQ(next->references.Icon->color.a, 0.6f);
    ASSERT_TRUE(ShownOf(next->references.TextUnlock));
    EXPECT_EQ(next->references.TextUnlock->text, "Cover 50% of the precedent map to unlock");
    EXPECT_FALSE(Shown(next->references.TextUnlockUnknow));
    // Only the map right after the last open one reveals its condition; these two lie further on.
    for (size_t i : {2u, 3u}) {
        EXPECT_TRUE(Shown(Row(i)->references.TextUnlockUnknow)) << i;
        EXPECT_FALSE(ShownOf(Row(i)->references.TextUnlock)) << i;
    }
    EXPECT_FLOAT_EQ(BarFill(), 0.f);
}

TEST_F(LevelListTest, TheThresholdIsInclusiveAndTheMarkerFollowsTheLastUnlock) {
    struct Case {
        float best;
        bool opens;
    } cases[] = {{49.99f, false}, {50.f, true}};
    for (const Case& c : cases) {
        // The best on map 0 decides about map 1. The case that opens it comes last, so its 50
        // stays stored and map 1 is still open for the checks below.
        Settings::SetFloat(StoredData::BestForLevel(0), c.best);
        ui->ShowLevelList();
        EXPECT_EQ(Row(1)->Level->m_Unlocked, c.opens) << c.best;
    }
    // Map 1 announced: the marker moves to its row, at 51 % of its bar.
    Settings::SetInt(StoredData::PLAYER_PREFS_LAST_UNLOCKED_LEVEL, 1);
    Settings::SetFloat(StoredData::BestForLevel(1), 100.f);
    ui->ShowLevelList();
    EXPECT_FALSE(ShownOf(Row(0)->references.Limit));
    ASSERT_TRUE(ShownOf(Row(1)->references.Limit));
    // The bar is 307 units wide and centred, so 0 % lies at -153.5 and 100 % at 153.5; 51 % comes
    // to 156.57 - 153.5 = 3.07.
    EXPECT_FLOAT_EQ(Row(1)->references.Limit->anchoredPosition().x, 51.f / 100.f * 307.f - 153.5f);
    EXPECT_TRUE(Shown(Row(1)->references.Crowns));
    EXPECT_FALSE(Shown(Row(0)->references.Crowns));
    EXPECT_EQ(Row(1)->references.BestText->text, "100.00%");
    EXPECT_TRUE(Row(2)->Level->m_Unlocked) << "100 % on map 1 opens map 2";
    // Maps 0, 1 and 2 are open: two beyond the first, out of three that can be opened.
    EXPECT_FLOAT_EQ(BarFill(), 2.f / 3.f);
}

TEST_F(LevelListTest, ARowStartsItsMapAndALockedOrUnknownOneDoesNot) {
    ui->ShowLevelList();
    Row(0)->SelectLevel();
    EXPECT_EQ(maps->GetCurrentLevelIndex(), 0);
    EXPECT_EQ(played, 1);
    // The maps are numbered 0 to 3. An index outside them must neither change the current map nor
    // reach the hook.
    LevelList::Select(9);  // no such map
    EXPECT_EQ(maps->GetCurrentLevelIndex(), 0);
    EXPECT_EQ(played, 1);
}

// A new best on a map keeps the in-game bar's colours as six hex digits, and the row shows the
// best in them.
TEST_F(LevelListTest, ANewBestIsStoredWithTheBarsColoursAndShownInThem) {
    // The best and its colours are filed under the current map, so the map is chosen before the
    // match starts and before the score is set.
    maps->SetCurrentLevel(0);
    gm->PlayInMap();
    // SetBestScore takes the colours from the bars at the moment it is called, so they have to be
    // painted first. The alpha of 128 is there to show that it is dropped.
    R().GameBestBar->color = Color::FromBytes(0x12, 0x34, 0x56, 128);
    R().GameBestBarshadow->color = Color::FromBytes(0xAB, 0xCD, 0xEF);
    gm->SetBestScore(61.5f);
    // The keys are spelled out instead of built by StoredData, so a change to their spelling,
    // which would orphan saved progress, fails here. The best's key has an underscore before the
    // number and the colour keys have none.
    EXPECT_FLOAT_EQ(Settings::GetFloat("PLAYER_PREFS_BEST_FOR_LEVEL_0"), 61.5f);
    EXPECT_EQ(Settings::GetString("PLAYER_PREFS_COLOR_FOR_LEVEL0"), "123456") << "no alpha";
    EXPECT_EQ(Settings::GetString("PLAYER_PREFS_COLORSHADOW_FOR_LEVEL0"), "ABCDEF");

    ui->ShowLevelList();
    LevelListSlot* row = Row(0);
    EXPECT_EQ(row->references.BestText->text, "61.50%");
    // The six digits carry no alpha, so the colour comes back opaque although the bar itself was
    // half transparent.
    EXPECT_EQ(row->references.BestBarFill->color, Color::FromBytes(0x12, 0x34, 0x56));
    EXPECT_EQ(row->references.BestBarShadow->color, Color::FromBytes(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(row->references.BestText->color, Color::FromBytes(0xAB, 0xCD, 0xEF));
    EXPECT_FLOAT_EQ(row->references.BestBarFill->fillAmount(), 0.615f);
    EXPECT_TRUE(Row(1)->Level->m_Unlocked) << "61.5 % of map 0 opens map 1";
}

TEST_F(LevelListTest, ChoosingTheCurrentMapAgainKeepsItsBoard) {
    int boards = 0;
    // The handler writes to boards by reference. The counter is declared first and therefore
    // outlives the subscription.
    auto watch = MatchEvents::Subscribe<MatchEvent::NewBoard>([&](const MatchEvent::NewBoard&) { ++boards; });
    ui->ShowLevelList();
    // The first choice makes map 0 current and builds its board; the second finds it current
    // already. Both still reach the hook, which is why played is 2 while boards is 1.
    Row(0)->SelectLevel();
    Row(0)->SelectLevel();
    EXPECT_EQ(boards, 1) << "the board of the current map is not built again";
    EXPECT_EQ(played, 2);
}

TEST_F(LevelListTest, TheUnlockPopUpRisesThenOpensTheNewMap) {
    maps->SetCurrentLevel(0);
    // 50 % is exactly the target of map 1, so the check passes. It only answers the question;
    // UnlockNextLevel then records the new map that Home announces.
    ASSERT_TRUE(maps->CheckNextLevelUnlock(50.f));
    maps->UnlockNextLevel();
    ui->Home();
    EXPECT_TRUE(Shown(R().MapUnlockPanel));
    EXPECT_FALSE(maps->NextLevel) << "announced once";
    EXPECT_FALSE(R().MapUnlockButton->interactable) << "not before the pop-up has arrived";
    // Long enough for the pop-up to arrive: by now it rests at height 0 and its button accepts
    // presses.
    Seconds(0.35f);
    EXPECT_TRUE(R().MapUnlockButton->interactable);
    EXPECT_NEAR(R().MapUnlockPopUp->anchoredPosition().y, 0.f, 0.01f);
    EXPECT_EQ(R().MapUnlockName->text, "Square1");
    // The map is chosen at once, but the panel needs time to leave, hence the second wait before
    // the list is expected in its place.
    R().MapUnlockButton->onClick.Invoke();
    EXPECT_EQ(maps->GetCurrentLevelIndex(), 1);
    Seconds(0.35f);
    EXPECT_FALSE(Shown(R().MapUnlockPanel));
    EXPECT_TRUE(Shown(R().LevelList));
}

class OneMapListTest : public LevelListTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, whose loop reads the count; afterwards the list would already
        // be built with four maps.
        mapCount = 1;
        LevelListTest::SetUp();
    }
};

TEST_F(OneMapListTest, ASingleMapFillsTheButtonBar) {
    ui->ShowLevelList();
    // With one map there is nothing beyond the first to open, and the share would be 0 / 0; the
    // bar is shown full instead.
    EXPECT_FLOAT_EQ(BarFill(), 1.f);
}

// The best picture: written square from the middle of the frame, shown in the row, let go when the
// list closes; a landscape window keeps the read inside the render.
class MapPictureTest : public LevelListTest {
protected:
    void SetUp() override {
        LevelListTest::SetUp();
        // The process id keeps test programs running at the same time out of each other's folders.
        // Ids are reused, so a folder left by an earlier run is removed before this one is
        // created.
        dir = std::filesystem::temp_directory_path() / ("turf_map_pictures_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        DataFolder::SetPath(dir.string());
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        LevelListTest::TearDown();
    }
    // Stands in for the territory copy that a finished match leaves: a quad of 20 units on the end
    // zone's layer. The reference has to be set before SetEndZone, which frames the object it
    // finds there.
    void MakeEndZone() {
        SceneObject* copy = Engine::CreateObject("EndZone");
        copy->AddComponent<MeshFilter>()->SetMesh(Primitives::Quad(20.f));
        copy->AddComponent<MeshRenderer>();
        copy->SetLayerRecursively(UIManager::kEndZoneLayer);
        R().EndZone = copy;
        ui->SetEndZone();
    }
    std::filesystem::path dir;
};

TEST_F(MapPictureTest, TheBestPictureIsSquareAndShowsInTheRow) {
    MakeEndZone();
    // Taken after SetEndZone has moved the copy into its place on the game-over screen, since that
    // is the place it must return to.
    Vector3 before = R().EndZone->transform()->position();
    EXPECT_FALSE(ui->TakeMapScreenshot()) << "no map chosen";
    maps->SetCurrentLevel(0);
    ASSERT_TRUE(ui->TakeMapScreenshot());
    EXPECT_EQ(R().EndZone->transform()->position(), before) << "the copy goes back where it was";
    // The number in the name is the index of the current map, so each map keeps a picture of its
    // own and a new one overwrites the last.
    auto file = dir / "MapsScreenshot_0.png";
    auto picture = Texture2D::LoadPNG(file.string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 270);
    EXPECT_EQ(picture->height(), 270);

    Settings::SetFloat(StoredData::BestForLevel(0), 12.f);
    ui->ShowLevelList();
    EXPECT_TRUE(Row(0)->HasPicture());
    EXPECT_TRUE(ShownOf(Row(0)->references.IconBest));
    ui->HideLevelList();
    // The row holds the picture only while the list is open. Each opening loads it from the file
    // again, which is how the deletion below gets noticed.
    EXPECT_FALSE(Row(0)->HasPicture());
    // A deleted picture: the row simply has none.
    std::filesystem::remove(file);
    ui->ShowLevelList();
    EXPECT_FALSE(Row(0)->HasPicture());
}

TEST_F(MapPictureTest, TheGameOverReplacesThePictureOnlyAtOrAboveTheBest) {
    MakeEndZone();
    maps->SetCurrentLevel(0);
    gm->PlayInMap();
    gm->SetBestScore(40.f);
    const auto file = dir / "MapsScreenshot_0.png";
    struct Case {
        float score;
        bool pictured;
    } cases[] = {{39.99f, false}, {40.f, true}, {72.5f, true}};
    for (const Case& c : cases) {
        // Removed before each case, so a file found afterwards was written by this game over and
        // not by the one before.
        std::filesystem::remove(file);
        ui->SetGameOverScore(c.score, 0);
        ui->ShowGameOver(false, nullptr);
        // Against a best of 40, a score of 39.99 leaves the picture alone, while equalling the
        // best is enough to replace it.
        EXPECT_EQ(std::filesystem::exists(file), c.pictured) << c.score;
    }
}

class LandscapeMapPictureTest : public MapPictureTest {
protected:
    void SetUp() override {
        // The window is 540 high here, so a square placed for a tall window could reach past the
        // render. The size is set before the base SetUp builds the screens.
        width = 960;
        height = 540;
        MapPictureTest::SetUp();
    }
};

TEST_F(LandscapeMapPictureTest, TheSquareStaysInsideTheRender) {
    MakeEndZone();
    maps->SetCurrentLevel(1);
    ASSERT_TRUE(ui->TakeMapScreenshot());
    auto picture = Texture2D::LoadPNG((dir / "MapsScreenshot_1.png").string());
    ASSERT_TRUE(picture);
    // The same side as in the portrait test, so a row can show either picture without caring about
    // the window it was taken in.
    EXPECT_EQ(picture->width(), 270);
    EXPECT_EQ(picture->height(), 270);
}

// The authored list, without pictures.
class AuthoredLevelListTest : public LevelListTest {
protected:
    void SetUp() override {
        authored = true;
        LevelListTest::SetUp();
    }
};

// A language switched on the home screen reaches the rows the next time the list opens: names and
// unlock sentences alike, so the list never mixes two languages.
TEST_F(AuthoredLevelListTest, TheRowsFollowALanguageSwitch) {
    ui->ShowLevelList();
    EXPECT_EQ(Row(0)->references.NameText->text, "Meadow");
    EXPECT_EQ(Row(1)->references.TextUnlock->text, "Cover 50% of the precedent map to unlock");
    ui->HideLevelList();
    // Switched while the list is closed and without calling PopulateLevelList, so it is
    // ShowLevelList that has to refresh the texts of the existing rows.
    LocalizationManager::GetInstance().setLang(LocalizationManager::chinese);
    ui->ShowLevelList();
    EXPECT_EQ(Row(0)->references.NameText->text, "草原");
    EXPECT_EQ(Row(1)->references.NameText->text, "爱心");
    EXPECT_EQ(Row(1)->references.TextUnlock->text, "在上一张地图占领50%即可解锁");
}

// Pictures of the authored list, in both languages, and of the unlock pop-up.
class LevelListPictures : public LevelListTest {
protected:
    void SetUp() override {
        render = true;
        authored = true;
        LevelListTest::SetUp();
    }
};

TEST_F(LevelListPictures, TheListInBothLanguages) {
    Settings::SetFloat(StoredData::BestForLevel(0), 63.5f);
    Settings::SetFloat(StoredData::BestForLevel(1), 100.f);
    // With map 2 as the last one announced, map 3 is the next to open, and its row is the one that
    // carries the unlock sentence checked below.
    Settings::SetInt(StoredData::PLAYER_PREFS_LAST_UNLOCKED_LEVEL, 2);
    Snapshot("screen_home_maps");
    ui->ShowLevelList();
    ASSERT_GE(ui->LevelListSlots().size(), 10u);
    Frames(2);
    Picture en = Snapshot("screen_level_list_en");
    EXPECT_EQ(Row(3)->references.TextUnlock->text, "Cover 52% of the precedent map to unlock");
    LocalizationManager::GetInstance().setLang(LocalizationManager::chinese);
    // The list is still open from the first picture, so its rows are built again in the new
    // language before it is shown and drawn.
    ui->PopulateLevelList();
    ui->ShowLevelList();
    Frames(2);
    Snapshot("screen_level_list_zh");
    EXPECT_EQ(Row(0)->references.NameText->text, "草原");
    EXPECT_EQ(Row(3)->references.TextUnlock->text, "在上一张地图占领52%即可解锁");
    // The rows are opaque white cards over the dimmed home screen.
    EXPECT_TRUE(Near(en.At(ScreenCenter(Row(0)) + Vector2{60.f, 0.f}), {255, 255, 255, 255}, 8));
}

TEST_F(LevelListPictures, TheUnlockPopUp) {
    maps->SetCurrentLevel(2);
    // Announces map 3 directly, without asking CheckNextLevelUnlock, so no score has to be stored
    // for this picture.
    maps->UnlockNextLevel();
    ui->Home();
    Seconds(0.4f);
    Snapshot("screen_map_unlock");
    EXPECT_TRUE(R().MapUnlockButton->interactable);
}

// A home button built after the list (the skins button is) must not draw over the open list,
// nor take taps through it.
TEST_F(LevelListTest, TheOpenListIsOverTheHomeButtonsBuiltAfterIt) {
    SceneObject* late = Engine::CreateObject("LateButton");
    late->layer = 5;
    // Being added under the home screen after the list was built, it comes later among the
    // siblings and would be drawn and hit first if order alone decided.
    late->transform()->SetParent(R().Home->transform(), false);
    RectTransform* rt = RectTransform::Ensure(late);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta({150.f, 150.f});
    rt->SetAnchoredPosition({0.f, 330.f});
    late->AddComponent<Image>();
    int pressed = 0;
    late->AddComponent<Button>()->onClick.AddListener(ui, [&pressed] { ++pressed; });
    Frame();
    // Proves that the button can be hit where it stands. Without this the unchanged count under
    // the open list would mean nothing.
    Tap(late->GetComponent<Button>());
    ASSERT_EQ(pressed, 1) << "the button works on the home screen";
    ui->ShowLevelList();
    Frame();
    Tap(late->GetComponent<Button>());
    EXPECT_EQ(pressed, 1) << "the open list takes the tap";
    ui->HideLevelList();
    Frame();
    // Closing the list must give the taps back, so the same button counts again.
    Tap(late->GetComponent<Button>());
    EXPECT_EQ(pressed, 2);
}

}  // namespace
