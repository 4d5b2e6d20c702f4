/*
 * Plays the revive pop-up from opening to closing and reads back its text, heart, buttons and
 * visibility. A test opens it through ui, moves time on with Seconds or taps a button, then checks
 * RvPanelShown, which turns false as soon as the offer ends, apart from the panel object, which
 * stays active until its closing animation is over. The waits are chosen to fall between ticks or
 * just either side of a deadline, so changing one can move a check across it.
 */
#include <gtest/gtest.h>

#include "platform/android/FakeAndroidActivity.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/RVPanel.h"
#include "services/Constant.h"
#include "tests/screens/ScreensFixture.h"

namespace {

// The revive pop-up on its own: nobody is on the board, so the end of the count only closes it.
class ReviveOfferTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Frame();
        ui->ShowGame();
    }
    RVPanel* Panel() { return R().RVPanel.get(); }
    std::string Time() { return Panel()->references.TimeText->text; }
};

TEST_F(ReviveOfferTest, TheCountReadsFourToZeroAndTheOfferEndsAfterFiveSeconds) {
    ui->ShowRVPanel();
    EXPECT_TRUE(Panel()->gameObject()->activeSelf());
    std::vector<std::string> seen = {Time()};
    Seconds(0.5f);  // sample between the ticks
    // The samples fall at 1.5, 2.5, 3.5 and 4.5 s, which with the text read on opening makes five
    // readings.
    for (int s = 1; s <= 4; ++s) {
        Seconds(1.f);
        seen.push_back(Time());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"4", "3", "2", "1", "0"}));
    Seconds(0.4f);  // 4.9 s
    EXPECT_TRUE(ui->RvPanelShown());
    EXPECT_GT(Panel()->references.FillHeart->fillAmount(), 0.f);
    Seconds(0.2f);
    EXPECT_FALSE(ui->RvPanelShown());  // dismissed at 5 s, when the heart has just emptied
    EXPECT_NEAR(Panel()->references.FillHeart->fillAmount(), 0.f, 0.02f);
    Seconds(0.4f);
    EXPECT_FALSE(Panel()->gameObject()->activeSelf());  // scaled away and hidden
}

TEST_F(ReviveOfferTest, AOneSecondOfferReadsZeroAtOnce) {
    // Set before opening, because the count starts there. The text begins one below the duration:
    // 1 gives "0", just as the five-second offer starts at "4".
    Panel()->TimeToDisappear = 1;
    ui->ShowRVPanel();
    EXPECT_EQ(Time(), "0");
    Seconds(0.9f);
    EXPECT_TRUE(ui->RvPanelShown());
    // 0.9 + 0.15 = 1.05 s, just past the one-second limit.
    Seconds(0.15f);
    EXPECT_FALSE(ui->RvPanelShown());
}

TEST_F(ReviveOfferTest, ButtonsWaitForThePopUpAndAcceptingInTestModeClosesTheOfferAtOnce) {
    ui->ShowRVPanel();
    Button* accept = R().AcceptRVButton.get();
    EXPECT_FALSE(accept->interactable);
    Tap(accept);  // still growing: ignored
    EXPECT_TRUE(ui->RvPanelShown());
    Seconds(0.35f);
    EXPECT_TRUE(accept->interactable);
    EXPECT_TRUE(R().RefuseRVButton->interactable);
    Tap(accept);
    EXPECT_FALSE(ui->RvPanelShown());
    EXPECT_FALSE(Panel()->Counting());
    EXPECT_FALSE(accept->interactable);
    Seconds(6.f);  // the count never runs out into a dismissal
    EXPECT_FALSE(Panel()->gameObject()->activeSelf());
}

TEST_F(ReviveOfferTest, RefusingEndsTheOfferAndEachOpeningRestartsTheCount) {
    ui->ShowRVPanel();
    // The ticks at 1 s and 2 s have passed, so 4 has gone down to 2.
    Seconds(2.5f);
    EXPECT_EQ(Time(), "2");
    Tap(R().RefuseRVButton.get());
    EXPECT_FALSE(ui->RvPanelShown());
    Seconds(0.5f);
    ui->ShowRVPanel();
    EXPECT_EQ(Time(), "4");
    EXPECT_FLOAT_EQ(Panel()->references.FillHeart->fillAmount(), 1.f);
}

TEST_F(ReviveOfferTest, AVideoRewardedAfterTheOfferEndedIsIgnored) {
    auto fake = std::make_shared<FakeAndroidActivity>();
    AndroidPlayer::Attach(fake);
    // Outside test mode accepting asks the activity for a video, and the offer stays open
    // meanwhile.
    Constant::instance->isTest = false;
    ui->ShowRVPanel();
    Seconds(0.4f);
    Tap(R().AcceptRVButton.get());
    EXPECT_EQ(fake->CountOf("openVideo"), 1);
    EXPECT_TRUE(ui->RvPanelShown());  // the video plays; the count goes on
    Seconds(5.f);
    EXPECT_FALSE(ui->RvPanelShown());
    LogCapture log;
    // True means only that the message was delivered; the log line below shows that the reward had
    // no effect.
    EXPECT_TRUE(AndroidPlayer::SendMessage("RewardNode", "RewardSuccess"));
    EXPECT_EQ(log.CountContaining("ignored"), 1);
    EXPECT_FALSE(ui->RvPanelShown());
}

}  // namespace
