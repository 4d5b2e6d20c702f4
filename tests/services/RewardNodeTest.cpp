/*
 * Checks the key combination with which RewardNode wipes every saved value. Ctrl, Shift and Delete
 * together arm it, and the same keys again within kConfirmSeconds erase, in test mode only. Keys
 * are set on InputState and take effect when a frame is stepped.
 */
#include <gtest/gtest.h>

#include "platform/input/InputState.h"
#include "platform/storage/Settings.h"
#include "services/RewardNode.h"
#include "tests/services/ServicesFixture.h"

namespace {

// The testers' wipe of every saved value: deliberate only.
class EraseTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        node = Engine::CreateObject("RewardNode")->AddComponent<RewardNode>();
        // A marker value: whether COINS is still there tells if the wipe ran.
        Settings::SetInt("COINS", 40);
        Frame();
    }
    InputState& In() { return Engine::Service<InputState>(); }
    // One frame with the keys pressed in it.
    void Press(bool ctrl, bool shift) {
        if (ctrl) In().KeyDown(KeyCode::LeftControl);
        if (shift) In().KeyDown(KeyCode::RightShift);
        In().KeyDown(KeyCode::Delete);
        Frame();
        In().KeyUp(KeyCode::Delete);
        In().KeyUp(KeyCode::LeftControl);
        In().KeyUp(KeyCode::RightShift);
        // This frame passes with the keys up, so the next call counts as a new press and not as
        // keys still held.
        Frame();
    }
    RewardNode* node = nullptr;
};

TEST_F(EraseTest, TwoCtrlShiftDeletesInTestModeEraseEverything) {
    MakeConstant(true);
    Press(true, true);
    EXPECT_TRUE(node->EraseArmed());
    EXPECT_TRUE(Settings::HasKey("COINS"));
    Press(true, true);
    EXPECT_FALSE(Settings::HasKey("COINS"));
    EXPECT_FALSE(node->EraseArmed());
}

TEST_F(EraseTest, AccidentalPressesEraseNothing) {
    MakeConstant(true);
    // A lone Delete, as when editing the name field; twice.
    Press(false, false);
    Press(false, false);
    Press(true, false);
    EXPECT_FALSE(node->EraseArmed());
    // Armed, but the confirmation comes too late.
    Press(true, true);
    // Ten frames beyond the limit, so that rounding in the summed steps cannot leave the
    // confirmation open.
    Frames(int(RewardNode::kConfirmSeconds * 60.f) + 10);
    EXPECT_FALSE(node->EraseArmed());
    Press(true, true);
    // The late press counts as a first one: it arms again and erases nothing.
    EXPECT_TRUE(node->EraseArmed());
    EXPECT_TRUE(Settings::HasKey("COINS"));
}

TEST_F(EraseTest, OutsideTestModeTheKeysDoNothing) {
    // The same two presses erase in test mode, so isTest is the only difference.
    MakeConstant(false);
    Press(true, true);
    Press(true, true);
    EXPECT_TRUE(Settings::HasKey("COINS"));
}

}  // namespace
