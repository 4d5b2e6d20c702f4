/*
 * Checks the arithmetic that takes an element from anchors, offsets and pivot to world corners.
 * The tests set a screen size, build a canvas with a few rectangles, and compare corners, anchored
 * positions and scale factors with values worked out by hand, often again after a change to the
 * screen, parent, transform or camera. GetWorldCorners() is the common yardstick: index 0 is the
 * bottom-left corner, 1 the top-left and 2 the top-right.
 */
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {
void ExpectNear(Vector3 a, Vector2 b, float eps = 0.01f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}
}  // namespace

class LayoutTest : public UiTest {};

// One layout, several screens: the canvas scale follows the screen and anchored elements keep
// their place against their anchors.
TEST_F(LayoutTest, AnchoredElementsFollowTheScreenAtEveryResolution) {
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    // Match 0 follows the width (1080 / 720 = 1.5) and match 1 the height (2400 / 1280 = 1.875).
    // Halfway is their geometric mean, about 1.677, not the arithmetic 1.6875.
    const Case cases[] = {
        {720, 1280, 0.f, 1.f},
        {1080, 1920, 0.f, 1.5f},
        {1080, 1920, 1.f, 1.5f},
        {1080, 2400, 1.f, 1.875f},
        {1080, 2400, 0.5f, std::sqrt(1.5f * 1.875f)},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Screen::SetSize(c.w, c.h);
        Canvas* canvas = UiFactory::CreateCanvas("Canvas", {720.f, 1280.f}, c.match);
        RectTransform* corner = UiFactory::CreateRect("TopRight", canvas->transform(), {100.f, 50.f});
        corner->Place({1.f, 1.f}, {-20.f, -30.f}, {100.f, 50.f}, {1.f, 1.f});
        RectTransform* bar = UiFactory::CreateRect("BottomBar", canvas->transform());
        bar->Stretch(10.f, 0.f, 10.f, 0.f);
        bar->SetAnchors({0.f, 0.f}, {1.f, 0.f});
        bar->SetPivot({0.5f, 0.f});
        // The anchors span the width, so -20 means 10 less on each side; they coincide in height,
        // so 80 is the height itself.
        bar->SetSizeDelta({-20.f, 80.f});
        bar->SetAnchoredPosition({0.f, 0.f});
        Step();

        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        auto k = corner->GetWorldCorners();  // world = screen pixels on an overlay canvas
        const float s = c.scale;
        ExpectNear(k[2], {c.w - 20.f * s, c.h - 30.f * s}, 0.05f);
        // The bottom-left corner lies the element's own size beyond the margins: 20 + 100 = 120
        // and 30 + 50 = 80, both scaled.
        ExpectNear(k[0], {c.w - 120.f * s, c.h - 80.f * s}, 0.05f);
        auto b = bar->GetWorldCorners();
        ExpectNear(b[0], {10.f * s, 0.f}, 0.05f);
        ExpectNear(b[2], {c.w - 10.f * s, 80.f * s}, 0.05f);
    }
}

TEST_F(LayoutTest, ScalerModesPickTheirScale) {
    Screen::SetSize(1000, 1000);
    Canvas* canvas = UiFactory::CreateCanvas("Canvas", {500.f, 250.f}, 0.f);
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float scale;
    };
    // The width ratio is 1000 / 500 = 2 and the height ratio 1000 / 250 = 4. Expand takes the
    // smaller and Shrink the larger, whatever the match value.
    const Case cases[] = {
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.f, 2.f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.f, 4.f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(8.f)},
        {CanvasScaler::ScreenMatchMode::Expand, 0.f, 2.f},
        {CanvasScaler::ScreenMatchMode::Shrink, 0.f, 4.f},
    };
    for (const Case& c : cases) {
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        // Recomputes the scale at once, so no frame has to be stepped between cases.
        canvas->UpdateRoot();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << int(c.mode) << " " << c.match;
        EXPECT_NEAR(RectTransform::Ensure(canvas->gameObject())->rect().width, 1000.f / c.scale, 1e-2f);
    }
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 1.25f;
    canvas->UpdateRoot();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.25f);
}

TEST_F(LayoutTest, ParentResizeKeepsAnchoredPositionAndMovesChildren) {
    Canvas* canvas = PixelCanvas();
    RectTransform* panel = UiFactory::CreateRect("Panel", canvas->transform(), {400.f, 300.f});
    RectTransform* title = UiFactory::CreateRect("Title", panel->transform(), {200.f, 40.f});
    title->Place({0.5f, 1.f}, {0.f, -10.f}, {200.f, 40.f}, {0.5f, 1.f});
    // Read before any frame is stepped: half the panel's height less the offset, 150 - 10 = 140.
    EXPECT_NEAR(title->transform()->localPosition().y, 140.f, 1e-4f);

    panel->SetSizeDelta({400.f, 106.f});  // the skin menu's opening height
    Step();
    EXPECT_TRUE(title->anchoredPosition() == Vector2(0.f, -10.f));
    EXPECT_NEAR(title->transform()->localPosition().y, 43.f, 1e-4f);
    // The panel's centre is at (360, 640) on the 720 x 1280 screen and its top edge is now 53
    // above that.
    ExpectNear(title->GetWorldCorners()[1], {360.f - 100.f, 640.f + 53.f - 10.f});
}

TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
    Canvas* canvas = PixelCanvas();
    RectTransform* button = UiFactory::CreateRect("Play", canvas->transform(), {200.f, 80.f});
    button->Place({0.5f, 0.f}, {0.f, 100.f}, {200.f, 80.f});
    Vector3 p = button->transform()->localPosition();
    button->transform()->SetLocalPosition(p + Vector3::up() * 25.f);  // tall-screen nudge
    // The anchor did not move, so the whole shift of 25 goes into the offset: 100 + 25 = 125.
    EXPECT_TRUE(button->anchoredPosition() == Vector2(0.f, 125.f));
    // And a resize after it keeps the nudged place against the anchor.
    Screen::SetSize(720, 1500);
    Step();
    // The anchor is at the bottom edge, so the extra 220 of screen height changes nothing; 40 is
    // half the button's height.
    EXPECT_NEAR(button->GetWorldCorners()[0].y, 125.f - 40.f, 1e-3f);
}

TEST_F(LayoutTest, OffsetsAndSizeDeltaAreTwoViewsOfTheSameEdges) {
    Canvas* canvas = PixelCanvas();
    RectTransform* game = UiFactory::CreateRect("Game", canvas->transform());
    game->Stretch(0.f, 0.f, 0.f, 0.f);
    // Passing the current x back leaves the right edge alone, and the top edge drops to 1280 - 30
    // = 1250.
    game->SetOffsetMax({game->offsetMax().x, -30.f});  // the tall-screen top inset
    EXPECT_TRUE(game->offsetMin() == Vector2(0.f, 0.f));
    EXPECT_TRUE(game->offsetMax() == Vector2(0.f, -30.f));
    EXPECT_NEAR(game->rect().height, 1250.f, 1e-3f);
    EXPECT_NEAR(game->GetWorldCorners()[1].y, 1250.f, 1e-3f);
    EXPECT_NEAR(game->GetWorldCorners()[0].y, 0.f, 1e-3f);

    // Scale and rotation come from the transform and show in the world corners.
    RectTransform* r = UiFactory::CreateRect("Turned", canvas->transform(), {100.f, 20.f});
    r->transform()->SetLocalScale({2.f, 2.f, 1.f});
    r->transform()->SetLocalEulerAngles({0.f, 0.f, 90.f});
    auto k = r->GetWorldCorners();
    // Doubled, the rectangle's bottom-left corner is at (-100, -20) from its centre; a quarter
    // turn anticlockwise takes (x, y) to (-y, x), here (20, -100).
    ExpectNear(k[0], {360.f + 20.f, 640.f - 100.f}, 0.05f);
}

// A canvas drawn by a camera sits in front of it, filling its view, so UI points have world
// positions that 3D models can follow (the skin carousel does).
TEST_F(LayoutTest, CameraCanvasFillsTheCameraViewAndIsHitThroughIt) {
    SceneObject* camObj = Engine::CreateObject("UI Camera");
    camObj->transform()->SetPosition({10.f, 0.f, -10.f});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 5.f;
    Canvas* canvas = UiFactory::CreateCanvas("Menu", {720.f, 1280.f}, 0.f);
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 10.f;
    Image* slot = UiFactory::CreateImage("Slot", canvas->transform(), {100.f, 100.f}, Color::white());
    slot->rectTransform()->Place({0.f, 1.f}, {0.f, 0.f}, {100.f, 100.f}, {0.f, 1.f});
    Step();
    EXPECT_EQ(canvas->TargetCamera(), cam);
    // orthographicSize is half the view's height, so the 720 x 1280 screen shows 10 units by 5.625
    // and the half width is 2.8125.
    const float halfW = 5.f * 720.f / 1280.f;
    auto k = slot->rectTransform()->GetWorldCorners();
    EXPECT_NEAR(k[1].x, 10.f - halfW, 1e-4f);
    EXPECT_NEAR(k[1].y, 5.f, 1e-4f);
    EXPECT_NEAR(k[1].z, 0.f, 1e-4f);
    // 1280 pixels cover 10 units of height, so 100 pixels are 0.78125 units.
    EXPECT_NEAR(k[2].x - k[1].x, 100.f * 10.f / 1280.f, 1e-4f);
    Vector2 screen = canvas->WorldToScreen(k[1]);
    EXPECT_NEAR(screen.x, 0.f, 1e-2f);
    EXPECT_NEAR(screen.y, 1280.f, 1e-2f);
    // The slot covers x 0 to 100 and y 1180 to 1280 on the screen, so this is its middle. The
    // hit's distance is the plane distance of 10.
    auto hits = EventSystem::current().RaycastAll({50.f, 1230.f});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject.get(), slot->gameObject());
    EXPECT_NEAR(hits[0].distance, 10.f, 1e-3f);

    // The canvas follows its camera.
    camObj->transform()->SetPosition({0.f, 3.f, -10.f});
    Step();
    // The view's top edge is the camera's height plus half the view: 3 + 5 = 8.
    EXPECT_NEAR(slot->rectTransform()->GetWorldCorners()[1].y, 8.f, 1e-4f);
    // Without a usable camera it falls back to the overlay.
    cam->SetEnabled(false);
    Step();
    EXPECT_EQ(canvas->TargetCamera(), nullptr);
    EXPECT_NEAR(slot->rectTransform()->GetWorldCorners()[1].y, 1280.f, 1e-3f);
}
