/*
 * Checks how the layout answers to the shape of the screen, at three levels. The canvas scaler is
 * asked directly for its factor, the camera script runs for one engine step on a bare scene, and
 * the full home and game screens are built at a chosen width. The last two share one threshold, a
 * width-to-height ratio of 0.5, and are tested both below it and exactly on it, where nothing may
 * change.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "screens/CameraCanvasScaler.h"
#include "screens/IPhoneXScript.h"
#include "tests/screens/ScreensFixture.h"

namespace {

TEST(CameraCanvasScalerTest, ScaleModes) {
    Engine::Reset();
    SceneObject* o = Engine::CreateObject("Canvas");
    RectTransform::Ensure(o);
    Canvas* canvas = o->AddComponent<Canvas>();
    auto* scaler = o->AddComponent<CameraCanvasScaler>();
    scaler->referenceResolution = {750.f, 1334.f};
    using M = CanvasScaler::ScreenMatchMode;
    struct Case {
        M mode;
        float match;
        Vector2 screen;
        float scale;
    } cases[] = {
        {M::MatchWidthOrHeight, 0.f, {1500.f, 2000.f}, 2.f},
        {M::MatchWidthOrHeight, 1.f, {1500.f, 2668.f}, 2.f},
        {M::MatchWidthOrHeight, 0.5f, {1500.f, 667.f}, 1.f},  // 2 ^ lerp(log2 2, log2 0.5, 0.5)
        {M::Expand, 0.f, {1500.f, 1334.f}, 1.f},
        {M::Shrink, 0.f, {1500.f, 1334.f}, 2.f},
    };
    // Against the 750 x 1334 reference, 1500 x 1334 gives ratios of 2 across and 1 down: Expand
    // takes the smaller, Shrink the larger. With a match of 0.5, ratios of 2 and 0.5 cancel out to
    // 1 because the blend is made on logarithms; a plain average would give 1.25.
    for (const Case& c : cases) {
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler->ComputeScale(c.screen), c.scale, 1e-4f) << int(c.mode) << " " << c.match;
    }
    // A canvas drawn by a camera scales to the camera's viewport, not the whole screen.
    auto* cam = Engine::CreateObject("Cam")->AddComponent<Camera>();
    // The camera covers the left half, so 1500 * 0.5 = 750 units of width match the reference and
    // the scale is 1. Using the whole screen would give 2.
    cam->rect = Rect{0.f, 0.f, 0.5f, 1.f};
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    scaler->screenMatchMode = M::MatchWidthOrHeight;
    scaler->matchWidthOrHeight = 0.f;
    EXPECT_NEAR(scaler->ComputeScale({1500.f, 2668.f}), 1.f, 1e-4f);
    Engine::Reset();
}

TEST(IPhoneXScriptTest, OnlyScreensNarrowerThanOneToTwoAreAdapted) {
    for (float width : {540.f, 486.f}) {  // 540 / 1080 = 0.5 exactly; 486 / 1080 = 0.45
        // Each width starts from an empty engine, so the camera and content of the previous pass
        // cannot affect this one.
        Engine::Reset();
        auto* cam = Engine::CreateObject("Cam")->AddComponent<Camera>();
        cam->orthographicSize = 10.f;
        cam->SetAspect(width / 1080.f);
        SceneObject* content = Engine::CreateObject("Content");
        auto* rt = RectTransform::Ensure(content);
        auto* script = cam->gameObject()->AddComponent<IPhoneXScript>();
        script->canvasContent = {rt};
        Engine::Step(1.f / 60.f);
        // The comparison is strict: 540 keeps size 10 and scale 1, while 486 gets the wider camera
        // view and the smaller content.
        bool tall = width < 540.f;
        EXPECT_FLOAT_EQ(cam->orthographicSize, tall ? 12.14f : 10.f) << width;
        EXPECT_FLOAT_EQ(content->transform()->localScale().x, tall ? 0.9f : 1.f);
        EXPECT_FLOAT_EQ(content->transform()->localScale().z, tall ? 0.9f : 1.f);
    }
    Engine::Reset();
}

// The home and game screens on a phone narrower than 1:2.
class TallScreenTest : public ScreensFixture {
protected:
    void SetUp() override {
        // Set before the base SetUp, so that the screens are built at this width.
        width = 432;  // 432 / 960 = 0.45
        ScreensFixture::SetUp();
    }
};

TEST_F(TallScreenTest, TallScreensMoveTheHomeElementsAndLowerTheHud) {
    // Read before the first frame, because the button is moved relative to where it stood, by 25
    // units upwards.
    Vector3 play = R().PlayButton->localPosition();
    Frame();
    EXPECT_TRUE(ui->IPhoneX());
    EXPECT_FLOAT_EQ(R().NameField->GetComponent<RectTransform>()->anchoredPosition().x, -56.f);
    EXPECT_FLOAT_EQ(R().BestContainer->anchoredPosition().x, 56.f);
    EXPECT_FLOAT_EQ(R().BaseBestBarFill, 0.285f);
    EXPECT_FLOAT_EQ(R().Game->GetComponent<RectTransform>()->offsetMax().y, -30.f);
    EXPECT_NEAR(R().PlayButton->localPosition().y, play.y + 25.f, 1e-3f);
    // The home bar's empty level follows, even though the best score was shown before.
    EXPECT_NEAR(R().BestBar->fillAmount(), 0.285f, 1e-5f);
}

// The same screens exactly on the threshold, to catch a comparison that lets equality through.
class HalfScreenTest : public ScreensFixture {
protected:
    void SetUp() override {
        width = 480;  // 480 / 960 = 0.5 exactly
        ScreensFixture::SetUp();
    }
};

TEST_F(HalfScreenTest, AScreenOfExactlyOneToTwoKeepsTheNormalLayout) {
    Frame();
    EXPECT_FALSE(ui->IPhoneX());
    EXPECT_FLOAT_EQ(R().BaseBestBarFill, 0.115f);
}

}  // namespace
