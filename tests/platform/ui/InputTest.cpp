#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "tests/platform/ui/UiTestFixture.h"

class InputTest : public UiTest {};

TEST_F(InputTest, PressedAndReleasedLastOneFrame) {
    input().KeyDown(KeyCode::Escape);  // also the Android back key
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    input().KeyDown(KeyCode::Escape, true);  // auto-repeat is no new press
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    input().KeyUp(KeyCode::Escape);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    // A tap shorter than a frame still reads as pressed in that frame.
    input().KeyDown(KeyCode::Delete);
    input().KeyUp(KeyCode::Delete);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Delete));
    EXPECT_FALSE(Input::GetKey(KeyCode::Delete));
    // Losing focus lets go of everything.
    input().KeyDown(KeyCode::W);
    input().ReleaseAll();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.f);
}

TEST_F(InputTest, TouchesGetSmallIdsAndActAsTheMouse) {
    input().TouchDown(987654321, {10.f, 20.f});
    input().TouchDown(-5, {30.f, 40.f});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::mousePosition() == Vector3(10.f, 20.f, 0.f));
    Step();
    input().TouchMove(987654321, {15.f, 20.f});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_TRUE(Input::GetTouch(0).deltaPosition == Vector2(5.f, 0.f));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    input().TouchUp(987654321, {15.f, 20.f});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    // The first finger's id is free again; the second keeps its own.
    input().TouchDown(42, {50.f, 50.f});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    // Moves of fingers never seen going down are ignored; so is a bad index.
    input().TouchMove(7, {1.f, 1.f});
    EXPECT_EQ(Input::touchCount(), 2);
    LogCapture log;
    EXPECT_EQ(Input::GetTouch(9).fingerId, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(InputTest, TypedTextAndCompositionAreKeptForTheFrame) {
    input().TextInput("你");
    input().TextInput("好");
    input().TextComposition("shi", 3);
    EXPECT_EQ(Input::inputString(), "你好");
    EXPECT_EQ(Input::compositionString(), "shi");
    Step();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_EQ(Input::compositionString(), "shi");  // still composing
    input().TextInput("是");
    EXPECT_EQ(Input::compositionString(), "");
}
