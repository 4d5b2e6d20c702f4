#include <gtest/gtest.h>

#include "core/StoredData.h"
#include "platform/log/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Settings.h"
#include "screens/PictureCapture.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/screens/TempDataFolder.h"
#include "tests/screens/TerritoryCopy.h"

namespace {

const Color kBlue = Color::FromBytes(62, 168, 251);

TEST(PictureSquareTest, TheCentredSquareOfTheHalfSizeRenderStaysInsideIt) {
    struct Case {
        int w, h;
        int side, x, y;
    } cases[] = {
        {1080, 1920, 540, 0, 210},  // a phone: 540 x 540 read from y = 210 of 540 x 960
        {540, 960, 270, 0, 105},   {1080, 1080, 540, 0, 0},
        {960, 540, 270, 105, 0},  // landscape: the square shrinks to the render's height, centred
        {1920, 200, 100, 430, 0},  {1, 1, 0, 0, 0},  // too small for any picture
    };
    for (const Case& c : cases) {
        PictureCapture::Square s = PictureCapture::SquareFor(c.w, c.h);
        EXPECT_EQ(s.side, c.side) << c.w << "x" << c.h;
        EXPECT_EQ(s.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(s.y, c.y) << c.w << "x" << c.h;
        if (s.side > 0) {
            EXPECT_LE(s.y + s.side, s.renderHeight);
            EXPECT_LE(s.x + s.side, s.renderWidth);
        }
    }
}

// The game-over screen over a finished match, with pictures kept in a folder of the test's own.
class EndOfMatchPictureTest : public ScreensFixture {
protected:
    void SetUp() override {
        render = true;
        ScreensFixture::SetUp();
        gm->SetEnablePokedex(true);
        Frame();
        ui->ShowGame();
    }
    void TearDown() override {
        ScreenshotAlbum::SetClock(nullptr);
        ScreensFixture::TearDown();
    }
    // A match ends with this territory on the game-over screen.
    void EndMatch(Color color = kBlue) {
        R().EndZone = MakeTerritoryCopy({30.f, -12.f}, {9.f, 6.f}, color);
        ui->SetEndZone();
        ui->SetGameOverScore(23.5f, 2);
        ui->ShowGameOver(true, nullptr);
    }
    const std::vector<std::string>& List() const { return ui->ScreenItems().ScreenshotPaths; }
    std::string Stored() const { return Settings::GetString(StoredData::screenshotPaths); }
    TempDataFolder folder;
};

TEST_F(EndOfMatchPictureTest, TheFinalTerritoryIsSavedCentredAndListed) {
    EndMatch();
    ASSERT_EQ(List().size(), 1u);
    const std::string& entry = List().front();
    EXPECT_EQ(entry.rfind("/screenshots/screen_270x270_", 0), 0u) << entry;
    EXPECT_EQ(Stored(), "{\"ScreenshotPaths\":[\"" + entry + "\"]}");
    auto picture = Texture2D::LoadPNG(DataFolder::File(entry));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 270);
    EXPECT_EQ(picture->height(), 270);
    // The shape sits in the middle of the square, on the game-over camera's backdrop.
    EXPECT_TRUE(Near(picture->GetPixel32(135, 135), Color32::From(kBlue), 12))
        << picture->GetPixel32(135, 135);
    EXPECT_TRUE(Near(picture->GetPixel32(2, 2), Color32::From(R().GameOverCamera->backgroundColor), 6));
    // Only the picture's taking moved it: the copy is back where the screen shows it.
    Seconds(0.2f);
    Picture shown = Snapshot("screen_gameover_after_picture");
    float h = 6.f * 2.16f, w = 9.f * 2.16f;
    EXPECT_TRUE(Near(shown.At({width * 0.5f, height * (0.5f + h / (3.f * w))}), Color32::From(kBlue), 12));
    EXPECT_TRUE(R().GameOverContent->activeSelf());
}

TEST_F(EndOfMatchPictureTest, TheHundredAndFirstPictureTakesTheOldestsPlace) {
    ScreenshotItems old;
    for (int i = 0; i < 100; ++i) {
        old.ScreenshotPaths.push_back(
            ScreenshotAlbum::ShortName(270, 270, "2025-01-01_00-00-" + std::to_string(10 + i)));
        folder.Touch("data" + old.ScreenshotPaths.back());
    }
    ScreenshotAlbum::Save(old);
    ui->LoadScreenshotPaths();
    ASSERT_EQ(List().size(), 100u);
    EndMatch();
    ASSERT_EQ(List().size(), 100u);
    EXPECT_FALSE(folder.Has("data" + old.ScreenshotPaths[0]));
    EXPECT_TRUE(folder.Has("data" + old.ScreenshotPaths[1]));
    EXPECT_EQ(List().front(), old.ScreenshotPaths[1]);
    EXPECT_TRUE(DataFolder::Exists(DataFolder::File(List().back())));
    EXPECT_EQ(ScreenshotAlbum::Load().ScreenshotPaths, List());
}

TEST_F(EndOfMatchPictureTest, TheListedNameIsTheWrittenFileEvenAcrossASecondAndInTheSameSecond) {
    // A clock that moves on a second every time it is read.
    static std::time_t now;
    now = 1767225599;
    ScreenshotAlbum::SetClock([] { return now++; });
    EndMatch();
    ui->Home();
    // And one that stands still: two pictures in one second.
    ScreenshotAlbum::SetClock([] { return std::time_t(1767225600); });
    for (int i = 0; i < 2; ++i) {
        ui->ShowGame();
        EndMatch();
        ui->Home();
    }
    ASSERT_EQ(List().size(), 3u);
    EXPECT_NE(List()[1], List()[2]);
    for (const std::string& entry : List()) EXPECT_TRUE(DataFolder::Exists(DataFolder::File(entry))) << entry;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.data / "screenshots"), {}), 3);
}

TEST_F(EndOfMatchPictureTest, AFolderThatCannotTakeThePictureLeavesTheMatchFlowAlone) {
    struct Case {
        const char* what;
        std::function<void()> make, undo;
        const char* reason;  // what the log line gives as the cause
    } cases[] = {
        {"full disk", [] { DataFolder::SetFault(DataFolder::Fault::DiskFull); },
         [] { DataFolder::SetFault(DataFolder::Fault::None); }, "no space left"},
        {"read-only folder", [] { DataFolder::SetFault(DataFolder::Fault::ReadOnly); },
         [] { DataFolder::SetFault(DataFolder::Fault::None); }, "read-only"},
        // A file where the pictures folder should be: a real failure even for root.
        {"file in the way", [this] { folder.Touch("data/screenshots"); },
         [this] { std::filesystem::remove(folder.data / "screenshots"); }, "cannot create"},
    };
    for (const Case& c : cases) {
        ui->ShowGame();
        c.make();
        LogCapture log;
        EndMatch();
        // One line says what was lost and why.
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1) << c.what;
        EXPECT_EQ(log.CountContaining("end-of-match picture was not kept"), 1) << c.what;
        EXPECT_EQ(log.CountContaining(c.reason), 1) << c.what;
        EXPECT_EQ(ui->CurrentScreen(), UIManager::Screen::GameOver) << c.what;
        EXPECT_TRUE(R().GameOverContent->activeSelf()) << c.what;
        EXPECT_TRUE(List().empty()) << c.what;
        EXPECT_FALSE(Settings::HasKey(StoredData::screenshotPaths)) << c.what;
        Seconds(0.1f);
        EXPECT_TRUE(R().EndZone) << c.what;  // the screen still shows the territory
        c.undo();
        ui->Home();
    }
    // Once the folder takes files again, the next match's picture is kept.
    ui->ShowGame();
    EndMatch();
    EXPECT_EQ(List().size(), 1u);
}

TEST_F(EndOfMatchPictureTest, NoPictureWithoutTheCollectionOrACapture) {
    gm->SetEnablePokedex(false);
    EndMatch();
    ui->Home();
    gm->SetEnablePokedex(true);
    ui->ShowGame();
    R().EndZone = MakeTerritoryCopy({0.f, 0.f}, {5.f, 5.f}, kBlue);
    ui->SetEndZone();
    ui->ShowGameOver(false, nullptr);  // the human never captured
    EXPECT_TRUE(List().empty());
    EXPECT_FALSE(std::filesystem::exists(folder.data / "screenshots"));
}

class LandscapePictureTest : public EndOfMatchPictureTest {
protected:
    void SetUp() override {
        width = 960;
        height = 540;
        EndOfMatchPictureTest::SetUp();
    }
};

TEST_F(LandscapePictureTest, TheSquareIsClampedInsideTheRender) {
    EndMatch();
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List().front().rfind("/screenshots/screen_270x270_", 0), 0u) << List().front();
    auto picture = Texture2D::LoadPNG(DataFolder::File(List().front()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 270);
    EXPECT_TRUE(Near(picture->GetPixel32(135, 135), Color32::From(kBlue), 12));
}

}  // namespace
