#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics2d/BoxCollider2D.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/screens/TerritoryCopy.h"

namespace {

class GameOverPictureTest : public ScreensFixture {
protected:
    void SetUp() override {
        render = true;
        ScreensFixture::SetUp();
        Frame();
        ui->ShowGame();
    }
};

TEST_F(GameOverPictureTest, TheFinalTerritoryIsFramedInTheTopThirdOfTheGameOverScreen) {
    const Color blue = Color::FromBytes(62, 168, 251);
    SceneObject* copy = MakeTerritoryCopy({30.f, -12.f}, {9.f, 6.f}, blue);  // wider than tall
    R().EndZone = copy;
    ui->SetEndZone();
    EXPECT_EQ(copy->layer, UIManager::kEndZoneLayer);
    EXPECT_EQ(copy->transform()->Find("Shadow")->gameObject()->layer, UIManager::kEndZoneLayer);
    EXPECT_TRUE(ui->ZoneLargerThanTaller());
    EXPECT_EQ(copy->transform()->parent(), nullptr);  // detached again, kept where it was framed
    float w = 9.f * 2.16f, h = 6.f * 2.16f;
    EXPECT_NEAR(R().GameOverCamera->orthographicSize, 1.5f * std::max(w, h), 1e-3f);
    ui->SetGameOverScore(23.5f, 2);
    ui->ShowGameOver(true, nullptr);
    Seconds(0.2f);
    Picture pic = Snapshot("screen_gameover_territory");
    // Its middle sits h above the camera's centre: 0.5 + h / (2 x 1.5 w) of the height.
    float y = float(height) * (0.5f + h / (3.f * w));
    EXPECT_TRUE(Near(pic.At({width * 0.5f, y}), Color32::From(blue), 12)) << pic.At({width * 0.5f, y});
    EXPECT_EQ(R().GameOverScoreText->text, "23.50%");

    // It stays, in its colour, for as long as the screen does (the end-of-screen clean-up at
    // 5 s used to take it), and goes when the player leaves.
    Ref<SceneObject> ref(copy);
    Seconds(10.f);
    ASSERT_TRUE(ref);
    Picture later = Snapshot("screen_gameover_territory_10s");
    EXPECT_TRUE(Near(later.At({width * 0.5f, y}), Color32::From(blue), 12)) << later.At({width * 0.5f, y});
    ui->Home();
    Frame();
    EXPECT_FALSE(ref);
}

TEST_F(GameOverPictureTest, ATallTerritoryIsRaisedLess) {
    SceneObject* copy = MakeTerritoryCopy({-5.f, 4.f}, {4.f, 8.f}, Color::FromBytes(252, 74, 60));
    R().EndZone = copy;
    ui->SetEndZone();
    EXPECT_FALSE(ui->ZoneLargerThanTaller());
    Vector3 camPos = R().GameOverCamera->transform()->position();
    float h = 8.f * 2.16f;
    // The shape's middle, seen from the camera: raised by h / 1.3, 50 units in front.
    Vector3 mid = copy->transform()->position() + Vector3{-5.f, 4.f, 0.f};
    EXPECT_NEAR(mid.x - camPos.x, 0.f, 1e-3f);
    EXPECT_NEAR(mid.y - camPos.y, h / 1.3f, 1e-3f);
    EXPECT_NEAR(mid.z - camPos.z, 50.f, 1e-3f);
}

}  // namespace
