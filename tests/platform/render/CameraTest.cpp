/*
 * Checks a camera's conversions between world, viewport and screen space, and how its output size,
 * main-camera choice and copying behave. Cameras come from the fixture's MakeCamera, and results
 * are compared with values worked out by hand for a 200 x 300 screen. Viewport and screen points
 * carry the distance along the view axis in z, which the way back to world space relies on.
 */
#include "platform/render/RenderTexture.h"
#include "tests/platform/render/RenderFixture.h"

class CameraTest : public RenderFixture {};

// An unturned camera at z = -10 with size 5 on the 200 x 300 screen: 10 units tall, 6.67 wide.
TEST_F(CameraTest, WorldViewportAndScreenOfAnUnturnedCamera) {
    Camera* cam = MakeCamera(5.f, {1.f, 2.f, -10.f});
    struct Case {
        Vector3 world;
        Vector3 viewport;
        Vector3 screen;
    };
    const float halfW = 5.f * 200.f / 300.f;
    // Viewport x and y run from 0 to 1 starting at the bottom-left, and the screen values are
    // those times 200 and 300. In the last case the point is 2.5 above the camera: 0.5 + 2.5 / 10
    // = 0.75, and 0.75 * 300 = 225.
    const Case cases[] = {
        {{1.f, 2.f, 0.f}, {0.5f, 0.5f, 10.f}, {100.f, 150.f, 10.f}},
        {{1.f - halfW, -3.f, 5.f}, {0.f, 0.f, 15.f}, {0.f, 0.f, 15.f}},
        {{1.f + halfW, 7.f, -4.f}, {1.f, 1.f, 6.f}, {200.f, 300.f, 6.f}},
        {{1.f, 4.5f, 0.f}, {0.5f, 0.75f, 10.f}, {100.f, 225.f, 10.f}},
    };
    for (const Case& c : cases) {
        Vector3 v = cam->WorldToViewportPoint(c.world), s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-4f);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-4f);
        EXPECT_NEAR(v.z, c.viewport.z, 1e-4f);  // distance in front: smaller z is nearer
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(Vector3::Distance(back, c.world), 0.f, 1e-3f);
    }
    EXPECT_NEAR(cam->aspect(), 200.f / 300.f, 1e-6f);
}

TEST_F(CameraTest, TurnedAndTiltedCamerasRoundTrip) {
    const Vector3 rotations[] = {{0.f, 0.f, 90.f}, {0.f, 0.f, -35.f}, {-20.f, 0.f, 0.f}, {-15.f, 25.f, 10.f}};
    for (Vector3 e : rotations) {
        Camera* cam = MakeCamera(7.f, {3.f, -2.f, -20.f});
        cam->transform()->SetRotation(Quaternion::Euler(e));
        for (Vector3 p : {Vector3{0.f, 0.f, 0.f}, Vector3{4.f, -1.f, 0.f}, Vector3{-2.f, 6.f, 1.5f}}) {
            Vector3 s = cam->WorldToScreenPoint(p);
            EXPECT_NEAR(Vector3::Distance(cam->ScreenToWorldPoint(s), p), 0.f, 1e-3f);
        }
        // Along the view axis only depth changes.
        Vector3 a =
            cam->WorldToViewportPoint(cam->transform()->position() + cam->transform()->forward() * 5.f);
        EXPECT_NEAR(a.x, 0.5f, 1e-5f);
        EXPECT_NEAR(a.y, 0.5f, 1e-5f);
        EXPECT_NEAR(a.z, 5.f, 1e-4f);
        cam->gameObject()->SetActive(false);
    }
}

TEST_F(CameraTest, RollAboutTheViewAxisTurnsTheImage) {
    Camera* cam = MakeCamera(5.f, {0.f, 0.f, -10.f});
    cam->transform()->SetRotation(Quaternion::Euler(0.f, 0.f, 90.f));
    // Turned a quarter anticlockwise, the camera's right is world up.
    Vector3 v = cam->WorldToViewportPoint({0.f, 2.f, 0.f});
    // The point lies 2 units along the camera's right in a view 6.67 wide, so x is about 0.5 + 2 /
    // 6.67 = 0.8. Nothing of it lies along the camera's up, so y stays in the middle.
    EXPECT_GT(v.x, 0.5f);
    EXPECT_NEAR(v.y, 0.5f, 1e-5f);
}

TEST_F(CameraTest, ViewportRectangleAndTargetTexture) {
    Camera* cam = MakeCamera(5.f);
    // The right half of the screen, starting at 0.5 * 200 = 100. The view centre then falls at 100
    // + 100 / 2 = 150, and screen x 125 is (125 - 100) / 100 = 0.25 of the way across.
    cam->rect = {0.5f, 0.f, 0.5f, 1.f};
    EXPECT_EQ(cam->pixelRect(), (Rect{100.f, 0.f, 100.f, 300.f}));
    EXPECT_NEAR(cam->aspect(), 100.f / 300.f, 1e-6f);
    Vector3 centre = cam->WorldToScreenPoint({0.f, 0.f, 0.f});
    EXPECT_NEAR(centre.x, 150.f, 1e-3f);
    EXPECT_NEAR(cam->ScreenToViewportPoint({125.f, 75.f, 0.f}).x, 0.25f, 1e-5f);

    // The rectangle applies to the texture too: the width is 0.5 * 64 = 32, so the natural aspect
    // is 32 / 32 = 1, and ResetAspect returns to it after the override.
    cam->targetTexture = std::make_shared<RenderTexture>(64, 32);
    EXPECT_EQ(cam->pixelWidth(), 32);
    EXPECT_EQ(cam->pixelHeight(), 32);
    cam->SetAspect(2.f);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 1.f);
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraOrTheFirst) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera(5.f);
    // MakeCamera tags its cameras, so the tag has to come off to reach the fallback to the first
    // camera.
    first->gameObject()->tag = "Untagged";
    Camera* second = MakeCamera(5.f);
    second->gameObject()->tag = "Untagged";
    EXPECT_EQ(Camera::main(), first);
    Camera* tagged = MakeCamera(5.f);  // tagged MainCamera
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
}

TEST_F(CameraTest, CopyFromTakesSettingsAndPlacement) {
    Camera* a = MakeCamera(12.f, {4.f, 5.f, -30.f}, Color::red());
    a->transform()->SetRotation(Quaternion::Euler(-10.f, 0.f, 0.f));
    a->cullingMask = 1 << 8;
    Camera* b = MakeCamera(1.f);
    b->CopyFrom(*a);
    EXPECT_FLOAT_EQ(b->orthographicSize, 12.f);
    EXPECT_EQ(b->cullingMask, 1 << 8);
    EXPECT_EQ(b->backgroundColor, Color::red());
    EXPECT_EQ(b->transform()->position(), a->transform()->position());
    // Landing on the same screen point also proves that the rotation was copied, which the checks
    // above do not cover.
    EXPECT_EQ(b->WorldToScreenPoint({1.f, 1.f, 0.f}), a->WorldToScreenPoint({1.f, 1.f, 0.f}));
}
