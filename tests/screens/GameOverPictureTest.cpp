#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics2d/BoxCollider2D.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "tests/screens/ScreensFixture.h"

namespace {

// The copy of a final territory as the participant makes it: a flat mesh over a shadow child,
// with a box collider fitted to it.
SceneObject* MakeTerritoryCopy(Vector2 centre, Vector2 half, Color color) {
    auto mesh = [&](float dy) {
        auto m = std::make_shared<Mesh>();
        std::vector<Vector3> v{{centre.x, centre.y + dy, 0.f}};
        std::vector<int> tris;
        const int n = 48;
        for (int i = 0; i < n; ++i) {
            float a = float(i) / float(n) * 6.2831853f;
            // A lumpy ellipse, like a captured territory.
            float k = 1.f + 0.08f * std::sin(3.f * a);
            v.push_back({centre.x + half.x * k * std::cos(a), centre.y + dy + half.y * k * std::sin(a), 0.f});
            tris.insert(tris.end(), {0, 1 + (i + 1) % n, 1 + i});
        }
        m->SetVertices(v);
        m->SetTriangles(tris);
        return m;
    };
    auto draw = [&](SceneObject* o, std::shared_ptr<Mesh> m, Color c) {
        o->AddComponent<MeshFilter>()->SetMesh(std::move(m));
        auto mat = std::make_shared<Material>(Shader::UnlitColor);
        mat->SetColorMain(c);
        o->AddComponent<MeshRenderer>()->SetMaterial(mat);
    };
    SceneObject* copy = Engine::CreateObject("EndZone");
    draw(copy, mesh(0.f), color);
    SceneObject* shadow = Engine::CreateObject("Shadow", copy->transform());
    shadow->transform()->SetLocalPosition({0.f, 0.f, 0.5f});
    draw(shadow, mesh(-0.6f), Color::FromBytes(42, 112, 168));
    auto* box = copy->AddComponent<BoxCollider2D>();
    box->SetSize({half.x * 2.16f, half.y * 2.16f});
    box->SetOffset(centre);
    return copy;
}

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

    // Five seconds on, the copy goes.
    Ref<SceneObject> ref(copy);
    Seconds(5.f);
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
