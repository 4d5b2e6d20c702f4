#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputState.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "screens/WideLayout.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/screens/TerritoryCopy.h"

namespace {

// The screens follow the window's shape live: a wide window moves them to the landscape layout,
// a tall one puts back exactly what the phone layout had.
class WideLayoutTest : public ScreensFixture {
protected:
    void Resize(int w, int h) {
        Screen::SetSize(w, h);
        Engine::Service<InputState>().SetScreenSize(w, h);
        Frame();
        Frame();
    }
    struct Snap {
        std::string name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Vector3 scale;
        bool operator==(const Snap&) const = default;
    };
    static std::vector<Snap> Everything() {
        std::vector<Snap> out;
        for (RectTransform* rt : Engine::FindObjectsOfType<RectTransform>(true))
            out.push_back({rt->gameObject()->name, rt->anchorMin(), rt->anchorMax(), rt->pivot(),
                           rt->anchoredPosition(), rt->sizeDelta(), rt->transform()->localScale()});
        return out;
    }
    float CanvasScale() { return R().Canvas->scaleFactor(); }
};

TEST_F(WideLayoutTest, GoingWideAndBackPutsEveryElementWhereItWas) {
    ui->Home();
    Frame();
    const std::vector<Snap> tall = Everything();
    const float tallScale = CanvasScale();
    ASSERT_TRUE(WideLayout::Instance);
    EXPECT_FALSE(WideLayout::Instance->Wide());

    for (auto [w, h] : {std::pair{960, 640}, std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Resize(w, h);
        EXPECT_TRUE(WideLayout::Instance->Wide());
        // The phone layout scaled to the height would draw at 0.48 of its size at 960 x 640.
        EXPECT_NEAR(CanvasScale(), std::min(w / 1334.f, h / 750.f), 1e-3f);
        EXPECT_NE(Everything(), tall) << "nothing moved";
        Resize(540, 960);
        EXPECT_FALSE(WideLayout::Instance->Wide());
        EXPECT_FLOAT_EQ(CanvasScale(), tallScale);
        const std::vector<Snap> back = Everything();
        ASSERT_EQ(back.size(), tall.size());
        for (size_t i = 0; i < tall.size(); ++i) EXPECT_TRUE(back[i] == tall[i]) << tall[i].name;
    }
}

TEST_F(WideLayoutTest, ASquareWindowKeepsThePhoneLayout) {
    Resize(800, 800);
    EXPECT_FALSE(WideLayout::Instance->Wide());
    Resize(801, 800);
    EXPECT_TRUE(WideLayout::Instance->Wide());
}

// The territory on the game-over screen sits beside the figures in a wide window, above them in
// a tall one, and follows a resize while the screen is up.
TEST_F(WideLayoutTest, TheFinalTerritoryMovesBesideTheFigures) {
    Frame();
    ui->ShowGame();
    R().EndZone = MakeTerritoryCopy({30.f, -12.f}, {9.f, 6.f}, Color::FromBytes(62, 168, 251));
    ui->SetEndZone();
    ui->SetGameOverScore(23.5f, 2);
    ui->ShowGameOver(false, nullptr);
    Frame();
    Camera* cam = R().GameOverCamera.get();
    auto centre = [&] {
        Vector2 c = R().EndZone->GetComponent<BoxCollider2D>()->bounds().center;
        Vector3 p = cam->WorldToScreenPoint({c.x, c.y, 0.f});
        return Vector2{p.x / float(Screen::width()), p.y / float(Screen::height())};
    };
    const Vector2 tall = centre();
    EXPECT_NEAR(tall.x, 0.5f, 0.01f);
    EXPECT_GT(tall.y, 0.6f);

    Resize(1280, 720);
    const Vector2 wide = centre();
    EXPECT_LT(wide.x, 0.4f) << "left of the figures";
    EXPECT_NEAR(wide.y, 0.5f, 0.02f);

    Resize(540, 960);
    EXPECT_NEAR(centre().x, tall.x, 1e-3f);
    EXPECT_NEAR(centre().y, tall.y, 1e-3f);
}

}  // namespace
