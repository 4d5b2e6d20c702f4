/*
 * Tests the on-screen joystick together with the other sources that can steer it: keys and a
 * gamepad. Make builds a canvas with a stretched joystick, the touch helpers move a thumb frame by
 * frame, and the tests read the axes and the visibility of base and handle. Deflection is the
 * thumb's distance from where it went down, divided by a radius of 90 canvas units and limited to
 * length 1. A thumb takes precedence over the gamepad.
 */
#include <cmath>

#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/ui/Button.h"
#include "tests/platform/ui/UiTestFixture.h"

class JoystickTest : public UiTest {
protected:
    // Screen and input service must get the same size, or touches and layout would disagree. The
    // Step lets the stretched layout settle before the first touch.
    Joystick* Make(int w = 720, int h = 1280) {
        Screen::SetSize(w, h);
        input().SetScreenSize(w, h);
        Canvas* c = UiFactory::CreateCanvas("HUD", {720.f, 1280.f}, 0.f);
        Joystick* j = UiFactory::CreateJoystick("Joystick", c->transform(), {720.f, 1280.f}, 90.f);
        j->GetComponent<RectTransform>()->Stretch();
        Step();
        return j;
    }
    // Unlike the raw input calls, these helpers run a frame each, so the joystick has reacted when
    // they return.
    void Touch(Vector2 p, int64_t id = 1) {
        input().TouchDown(id, p);
        Step();
    }
    void Move(Vector2 p, int64_t id = 1) {
        input().TouchMove(id, p);
        Step();
    }
    void Lift(Vector2 p, int64_t id = 1) {
        input().TouchUp(id, p);
        Step();
    }
};

TEST_F(JoystickTest, ThumbDeflectionGivesTheAxesAtAnyCanvasScale) {
    struct Case {
        int w, h;
        float scale;
    };
    for (Case c : {Case{720, 1280, 1.f}, Case{1080, 1920, 1.5f}}) {
        SCOPED_TRACE(c.w);
        // Starts every screen size from a fresh engine, so the joystick of the previous case
        // cannot take the touches.
        Engine::Reset();
        Joystick* j = Make(c.w, c.h);
        // Offsets are in canvas units, so they are scaled to pixels: at 1080 x 1920 the scale is
        // 1.5 and the thumb lands on (300, 450).
        const Vector2 p0{200.f * c.scale, 300.f * c.scale};
        Touch(p0);
        EXPECT_TRUE(j->isHeld());
        // The base appears where the thumb went down.
        Vector3 base = j->background->transform()->position();
        EXPECT_NEAR(base.x, p0.x, 1e-3f);
        EXPECT_NEAR(base.y, p0.y, 1e-3f);
        EXPECT_TRUE(j->background->activeSelf());

        // This type hides the fixture's Step() for the rest of the block; frames advance through
        // Move and Lift instead.
        struct Step {
            Vector2 offset;  // canvas units
            float h, v;
        };
        const float d = std::sqrt(0.5f);
        // 45 of 90 units give 0.5. The offset (300, 300) is cut to length 1, about 0.707 per axis,
        // and not to 1 on each. 5 of 90 units are about 0.06, which reads as 0.
        for (Step s : {Step{{45.f, 0.f}, 0.5f, 0.f}, Step{{0.f, -90.f}, 0.f, -1.f},
                       Step{{300.f, 300.f}, d, d}, Step{{5.f, 0.f}, 0.f, 0.f} /* dead zone */}) {
            Move(p0 + s.offset * c.scale);
            EXPECT_NEAR(j->Horizontal(), s.h, 1e-3f);
            EXPECT_NEAR(j->Vertical(), s.v, 1e-3f);
            EXPECT_NEAR(j->GetAxis("Horizontal"), s.h, 1e-3f);
        }
        // 300 units is far outside, so the handle has to stop at 90 units, which is 135 pixels at
        // scale 1.5.
        Move(p0 + Vector2(300.f, 0.f) * c.scale);
        // The stick stays on the base's rim.
        Vector3 stick = j->handle->transform()->position();
        EXPECT_NEAR(stick.x - p0.x, 90.f * c.scale, 1e-2f);
        Lift(p0);
        EXPECT_FALSE(j->isHeld());
        EXPECT_FLOAT_EQ(j->Horizontal(), 0.f);
        EXPECT_FALSE(j->background->activeSelf());
        EXPECT_FALSE(j->handle->activeSelf());
    }
}

TEST_F(JoystickTest, KeysAndGamepadSteerWhenNoThumbIsDown) {
    Joystick* j = Make();
    const float d = std::sqrt(0.5f);
    struct Case {
        std::vector<KeyCode> keys;
        float h, v;
    };
    // Two keys at right angles are shortened to length 1, so diagonals are no faster; opposite
    // keys cancel out.
    const Case cases[] = {
        {{KeyCode::RightArrow}, 1.f, 0.f},
        {{KeyCode::A}, -1.f, 0.f},
        {{KeyCode::UpArrow, KeyCode::D}, d, d},
        {{KeyCode::S, KeyCode::A}, -d, -d},
        {{KeyCode::LeftArrow, KeyCode::RightArrow}, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.keys) input().KeyDown(k);
        EXPECT_NEAR(j->Horizontal(), c.h, 1e-4f);
        EXPECT_NEAR(j->Vertical(), c.v, 1e-4f);
        // Releasing the keys here keeps them from steering in the next case.
        for (KeyCode k : c.keys) input().KeyUp(k);
    }
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f);

    input().GamepadConnected(true);
    input().GamepadAxisChanged(GamepadAxis::LeftX, 0.1f);  // resting stick drift
    EXPECT_FLOAT_EQ(j->Horizontal(), 0.f);
    input().GamepadAxisChanged(GamepadAxis::LeftX, 1.f);
    input().GamepadAxisChanged(GamepadAxis::LeftY, 0.f);
    EXPECT_NEAR(j->Horizontal(), 1.f, 1e-4f);

    // A thumb on the screen wins over the stick; typing into a text field does not steer.
    Touch({300.f, 300.f});
    Move({300.f, 345.f});
    EXPECT_NEAR(j->Horizontal(), 0.f, 1e-4f);
    EXPECT_NEAR(j->Vertical(), 0.5f, 1e-4f);
    Lift({300.f, 345.f});
    input().GamepadConnected(false);
    // W stays down through both checks: wanting text input only masks the key, and steering
    // returns without a new press.
    input().KeyDown(KeyCode::W);
    input().SetTextInputWanted(true);
    EXPECT_FLOAT_EQ(j->Vertical(), 0.f);
    input().SetTextInputWanted(false);
    EXPECT_FLOAT_EQ(j->Vertical(), 1.f);
    // An unknown axis name reads 0.
    EXPECT_FLOAT_EQ(j->GetAxis("Jump"), 0.f);
}

TEST_F(JoystickTest, ButtonsOverTheAreaKeepTheirTouchesAndASecondFingerIsIgnored) {
    Joystick* j = Make();
    Canvas* c = Canvas::Of(j->gameObject());
    Button* b =
        UiFactory::CreateButton("Pause", c->transform(), "II", {100.f, 100.f}, Color::white(), Color::gray());
    // The offset from the centre (360, 640) puts the button at (610, 1140), which is where the
    // touch below goes.
    b->GetComponent<RectTransform>()->SetAnchoredPosition({250.f, 500.f});  // near the top-right corner
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    Step();
    Touch({610.f, 1140.f});
    EXPECT_FALSE(j->isHeld());
    Lift({610.f, 1140.f});
    EXPECT_EQ(clicks, 1);

    // Finger 1 owns the stick. Finger 2 lands, moves far away and lifts, yet the deflection stays
    // at 45 / 90 = 0.5 and the stick stays held until finger 1 lifts.
    Touch({200.f, 200.f}, 1);
    Touch({500.f, 200.f}, 2);
    Move({245.f, 200.f}, 1);
    Move({800.f, 900.f}, 2);
    EXPECT_NEAR(j->Horizontal(), 0.5f, 1e-3f);
    Lift({500.f, 200.f}, 2);
    EXPECT_TRUE(j->isHeld());
    Lift({245.f, 200.f}, 1);
    EXPECT_FALSE(j->isHeld());
}

TEST_F(JoystickTest, WithoutHideOnReleaseTheBaseStaysVisible) {
    Joystick* j = Make();
    // The setter acts at once in both directions: the base shows without a touch or a frame, and
    // hides again the same way at the end.
    j->SetHideOnRelease(false);
    EXPECT_TRUE(j->background->activeSelf());
    Touch({300.f, 300.f});
    Lift({300.f, 300.f});
    EXPECT_TRUE(j->background->activeSelf());
    j->SetHideOnRelease(true);
    EXPECT_FALSE(j->background->activeSelf());
}
