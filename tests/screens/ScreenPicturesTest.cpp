/*
 * Draws screens to pictures and checks a few pixels, positions and text sizes on them. Some
 * fixtures start from the ready home screen, while the health ones start from the bare base,
 * attach a fake Android activity and load the notice's scene themselves. Window size and the
 * render flag are fields that the base SetUp works from, so each derived fixture sets its own
 * before calling its parent.
 */
#include <gtest/gtest.h>

#include "platform/android/FakeAndroidActivity.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/game/GameScene.h"
#include "screens/SettingsBar.h"
#include "services/Constant.h"
#include "services/KelmHealth.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/screens/TextChecks.h"

namespace {

// Pictures of the screens that the match flow does not pass through on its own.
class ScreenPicturesTest : public ScreensFixture {
protected:
    void SetUp() override {
        render = true;
        ScreensFixture::SetUp();
        Frame();
    }
};

TEST_F(ScreenPicturesTest, TheOpenSettingsBar) {
    SettingsBar* bar = R().SettingsBar.get();
    Tap(bar->references.SettingsButton.get());
    Seconds(0.4f);
    Picture pic = Snapshot("screen_settings_open");
    // The vibration entry: a dark translucent disc with a white icon, one row under the gear.
    Vector2 disc = ScreenCenter(bar->references.VibrationOnImage.get());
    // Sampled 22 pixels off the centre to miss the white icon; red below 240 tells the dark disc
    // from a white background.
    EXPECT_LT(pic.At(disc + Vector2{0.f, 22.f}).r, 240) << pic.At(disc + Vector2{0.f, 22.f});
    // Screen y grows upwards, so the gear above has the larger value.
    EXPECT_GT(ScreenCenter(bar->references.SettingsButton.get()).y, disc.y + 50.f);
}

class TallPicturesTest : public ScreenPicturesTest {
protected:
    void SetUp() override {
        width = 432;
        ScreenPicturesTest::SetUp();
    }
};

TEST_F(TallPicturesTest, HomeAndHudOnAScreenNarrowerThanOneToTwo) {
    ASSERT_TRUE(ui->IPhoneX());
    Picture home = Snapshot("screen_home_tall");
    // Read 50 pixels to the right of the centre, away from whatever is drawn in the middle of the
    // button.
    EXPECT_TRUE(Near(home.At(ScreenCenter(R().PlayButton.get()->gameObject()->GetComponent<Button>()) +
                             Vector2{50.f, 0.f}),
                     {255, 122, 69, 255}));
    ui->ShowGame();
    ui->UpdateScore(4.2f);
    Seconds(0.3f);
    Snapshot("screen_game_tall");
}

// The health notice as a Chinese Android channel shows it.
class HealthPictureTest : public ScreensTestBase {
protected:
    void SetUp() override {
        render = true;
        ScreensTestBase::SetUp();
        auto fake = std::make_shared<FakeAndroidActivity>();
        fake->SetAnswer("getChannel", std::string("xiaomi"));
        fake->SetAnswer("getRuanZhu", std::string("布拉斯芬互动娱乐有限公司"));
        fake->SetAnswer("getAge", 12);
        // The answers are in place before the activity is attached, and both before a test loads
        // the scene that asks for them.
        AndroidPlayer::Attach(fake);
        RegisterGameScenes();
    }
    void TearDown() override {
        // The activity is attached through a static call, so it is detached here rather than left
        // for the next test.
        AndroidPlayer::Detach();
        ScreensTestBase::TearDown();
    }
    // The notice as a release build shows it, first frame.
    void ShowNotice() {
        Engine::LoadSceneNow("health");
        // Changed between the load and the first frame, so that the notice already runs its first
        // frame outside test mode.
        Constant::instance->isTest = false;
        Frame();
        ASSERT_EQ(Engine::ActiveSceneName(), "health");
    }
};

TEST_F(HealthPictureTest, TheNoticeShowsForThreeSecondsThenTheGameLoads) {
    // A failed ASSERT inside ShowNotice leaves only that helper; this wrapper makes it end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(ShowNotice());
    KelmHealth* notice = Engine::FindObjectOfType<KelmHealth>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->agencyText()->text, "著作权人：布拉斯芬互动娱乐有限公司");
    Seconds(0.5f);
    Snapshot("screen_health");
    // 0.5 + 2.6 = 3.1 s, just past the three seconds of the notice.
    Seconds(2.6f);
    EXPECT_EQ(Engine::ActiveSceneName(), "game");
}

// In a desktop window wider than tall the notice keeps its card and reads at a desktop size.
class WideHealthPictureTest : public HealthPictureTest {
protected:
    void SetUp() override {
        // Set first, because the parent's SetUp builds the window from these.
        width = 960;
        height = 640;
        HealthPictureTest::SetUp();
    }
};

TEST_F(WideHealthPictureTest, TheNoticeFitsTheWindowInLargeType) {
    ASSERT_NO_FATAL_FAILURE(ShowNotice());
    Seconds(0.5f);
    Snapshot("screen_health_wide");
    int texts = 0;
    for (Text* t : Engine::FindObjectsOfType<Text>()) {
        // Empty texts draw nothing and are left out of the count.
        if (t->text.empty()) continue;
        SCOPED_TRACE(t->text);
        ++texts;
        EXPECT_GE(TextPixelSize(t), 18);
        for (const TextBox& b : TextLineBoxes(t)) {
            EXPECT_GE(b.x0, 0.f);
            EXPECT_LE(b.x1, float(width));
            EXPECT_GE(b.y0, 0.f);
            EXPECT_LE(b.y1, float(height));
        }
    }
    // Guards the loop: with no texts found, the checks above would pass without testing anything.
    EXPECT_GT(texts, 2);
}

}  // namespace
