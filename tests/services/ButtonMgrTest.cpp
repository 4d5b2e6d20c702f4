/*
 * Checks which publisher buttons stay active on each channel, how the age badge gets its text, and
 * that presses arrive at the Android activity. Each scenario builds its world in the same order:
 * attach the fake activity if there is one, create the Constant, create the buttons, then step a
 * frame. The buttons' state and the badge's text are read after that frame. The channel and the
 * rating are scripted on the fake, so the expected results follow from its answers.
 */
#include <gtest/gtest.h>

#include "platform/sdl/SdlImageCodec.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "services/ButtonMgr.h"
#include "services/SpriteResources.h"
#include "tests/services/ServicesFixture.h"

namespace {

using BTN = ButtonMgr::BTN;

class ButtonMgrTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        SdlImageCodec::Install();
        SpriteResources::Clear();
    }
    ButtonMgr* MakeButton(BTN kind) {
        SceneObject* o = Engine::CreateObject("Btn");
        o->AddComponent<Image>();
        o->AddComponent<Button>();
        auto* m = o->AddComponent<ButtonMgr>();
        // The kind is set after AddComponent has returned, so it is in place by the first frame
        // but not while the component is being added.
        m->btnName = kind;
        return m;
    }
    // Which of the publisher's buttons show on a channel (test mode answers "none").
    std::vector<BTN> Shown(const char* channel) {
        // One test calls this for several channels, and SetUp runs only before the first. Without
        // the reset the previous Constant would still be live and keep serving, since a later one
        // does not replace it.
        Engine::Reset();
        AndroidPlayer::Detach();
        if (channel) {
            auto fake = AttachAndroid(channel);
            fake->SetAnswer("getReward", true);
            fake->SetAnswer("getAge", 12);
        }
        // A null channel means no activity and test mode on. A named channel turns test mode off,
        // so that getChannel asks the fake.
        MakeConstant(channel == nullptr);
        std::vector<ButtonMgr*> all;
        for (BTN k : kAll) all.push_back(MakeButton(k));
        Frame();
        // The result keeps the order of kAll, so expected lists must be written in that order too:
        // EXIT comes before AGE, and LANG after both.
        std::vector<BTN> shown;
        for (ButtonMgr* m : all)
            if (m->gameObject()->activeSelf()) shown.push_back(m->btnName);
        return shown;
    }
    // A kind left out here would go unchecked on every channel. INSTALL and NATIVEICON are listed
    // although no tested channel shows them.
    static constexpr BTN kAll[] = {BTN::REWARD, BTN::MOREGAME, BTN::YINSI,   BTN::KEFU,      BTN::EXIT,
                                   BTN::AGE,    BTN::LANG,     BTN::INSTALL, BTN::NATIVEICON};
};

TEST_F(ButtonMgrTest, TheChannelDecidesWhichButtonsShow) {
    EXPECT_EQ(Shown(nullptr), (std::vector<BTN>{BTN::EXIT, BTN::AGE}));  // test mode: channel "none"
    EXPECT_EQ(Shown("overseas"), (std::vector<BTN>{BTN::REWARD, BTN::EXIT}));
    EXPECT_EQ(Shown("oppo"),
              (std::vector<BTN>{BTN::REWARD, BTN::MOREGAME, BTN::YINSI, BTN::KEFU, BTN::EXIT, BTN::AGE}));
    EXPECT_EQ(Shown("hw"),
              (std::vector<BTN>{BTN::REWARD, BTN::YINSI, BTN::KEFU, BTN::EXIT, BTN::AGE, BTN::LANG}));
    EXPECT_EQ(Shown("xiaomi"), (std::vector<BTN>{BTN::REWARD, BTN::YINSI, BTN::KEFU, BTN::EXIT, BTN::AGE}));
}

// The badge is drawn by the screen; its rating follows the channel (test mode answers 18).
TEST_F(ButtonMgrTest, TheAgeBadgeShowsTheChannelsRating) {
    for (auto [channel, expected] : {std::pair<const char*, const char*>{nullptr, "18+"}, {"oppo", "12+"}}) {
        SCOPED_TRACE(channel ? channel : "test mode");
        Engine::Reset();
        AndroidPlayer::Detach();
        std::shared_ptr<FakeAndroidActivity> fake;
        if (channel) {
            fake = AttachAndroid(channel);
            fake->SetAnswer("getAge", 12);
        }
        MakeConstant(channel == nullptr);
        ButtonMgr* age = MakeButton(BTN::AGE);
        // The text is a child of the badge and starts empty, so "12+" for oppo or "18+" in test
        // mode can only have been written during the frame.
        Text* rating = UiFactory::CreateText("Rating", age->transform(), "", 30, Color::white());
        Frame();
        EXPECT_TRUE(age->gameObject()->activeSelf());
        EXPECT_EQ(rating->text, expected);
    }
}

TEST_F(ButtonMgrTest, ClicksReachTheirServices) {
    auto fake = AttachAndroid("oppo");
    MakeConstant(false);
    ButtonMgr* more = MakeButton(BTN::MOREGAME);
    ButtonMgr* privacy = MakeButton(BTN::YINSI);
    ButtonMgr* exitBtn = MakeButton(BTN::EXIT);
    Frame();
    more->GetComponent<Button>()->Press();
    privacy->GetComponent<Button>()->Press();
    exitBtn->GetComponent<Button>()->Press();
    // Exactly one call each: a press handled twice fails here as well as one that is lost. The
    // YINSI button arrives as clickYS.
    EXPECT_EQ(fake->CountOf("moreGame"), 1);
    EXPECT_EQ(fake->CountOf("clickYS"), 1);
    EXPECT_EQ(fake->CountOf("exit"), 1);
}

}  // namespace
