/*
 * Drives the UI manager as a match would and reads the resulting texts, fills, colours and
 * positions back from the screen references. The ranking tests feed ShowRanking lists already
 * sorted from the highest share down, because a row's rank is its place in the list. The bar tests
 * pin the formulas that turn a score into a fill and a label position. The game-over tests follow
 * one match through ShowGame, the score and kill updates and ShowGameOver, with and without coins,
 * and then into a new match.
 */
#include <gtest/gtest.h>

#include "core/StoredData.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "screens/UIRankShadow.h"
#include "screens/UIRealTimeRankingElement.h"
#include "tests/screens/ScreensFixture.h"

namespace {

using Entry = UIManager::RankingEntry;

// Leaves hasZone and the colours at their defaults, for tests that look only at text and position.
// The id matters to the extra row: 1 is the human, and other ids are opponents.
Entry Participant(float percent, const std::string& name, int id) {
    Entry e;
    e.percent = percent;
    e.name = name;
    e.ownerId = id;
    return e;
}

class HudTest : public ScreensFixture {
protected:
    std::string RowText(size_t i) { return R().rankingElements[i]->scoreText->text; }
    bool RowShown(size_t i) { return R().rankingElements[i]->gameObject()->activeSelf(); }
    UIRealTimeRankingElement* Extra() { return R().localPlayerRanking.get(); }
};

TEST(RankingRowTest, RowTextHasRankPercentWithTwoDecimalsAndName) {
    EXPECT_EQ(UIRealTimeRankingElement::RowText(23.5f, "Player", 1), "1- 23.50% Player");
    EXPECT_EQ(UIRealTimeRankingElement::RowText(14.524f, "Kingfisher", 2), "2- 14.52% Kingfisher");
    EXPECT_EQ(UIRealTimeRankingElement::RowText(0.f, "玩家", 12), "12- 0.00% 玩家");
}

TEST_F(HudTest, SixRowsAndFourParticipantsHideTheLastTwoRows) {
    ui->ShowGame();
    ASSERT_EQ(R().rankingElements.size(), 6u);
    ui->ShowRanking({Participant(23.5f, "Player", 1), Participant(11.75f, "Sandbox", 2),
                     Participant(5.f, "Ox", 3), Participant(0.f, "Roadblock", 4)});
    EXPECT_EQ(RowText(0), "1- 23.50% Player");
    EXPECT_EQ(RowText(3), "4- 0.00% Roadblock");
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(RowShown(i)) << i;
    EXPECT_FALSE(RowShown(4));
    EXPECT_FALSE(RowShown(5));
    EXPECT_FALSE(Extra()->gameObject()->activeSelf());  // the human is in the top rows
    // The leader sits furthest left; a row at half the leader's share, one rank down, slides right.
    EXPECT_FLOAT_EQ(R().rankingElements[0]->contentTransform->anchoredPosition().x, -40.f);
    // 11.75 is half of 23.5, and at second place that weighs 0.2: the row stands at -15 - 5 = -20,
    // between the leader's -40 and the -15 of a row with no share.
    EXPECT_FLOAT_EQ(R().rankingElements[1]->contentTransform->anchoredPosition().x, -15.f - 25.f * 0.2f);
    EXPECT_FLOAT_EQ(R().rankingElements[3]->contentTransform->anchoredPosition().x, -15.f);
}

TEST_F(HudTest, AHumanBelowTheRowsGetsTheExtraRow) {
    ui->ShowGame();
    std::vector<Entry> eight;
    // The shares run 40, 35, 30 and so on down to 5, with ids 2 to 9, so none of these is the
    // human yet.
    for (int i = 0; i < 8; ++i)
        eight.push_back(Participant(40.f - 5.f * float(i), "Bot" + std::to_string(i), i + 2));
    // The human replaces the seventh entry at the same 10 %, which keeps the list sorted and puts
    // it one place below the six rows.
    eight[6] = Participant(10.f, "Me", 1);
    ui->ShowRanking(eight);
    for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(RowShown(i));
    ASSERT_TRUE(Extra()->gameObject()->activeSelf());
    EXPECT_EQ(Extra()->scoreText->text, "7- 10.00% Me");
    // Dead and off the list: the extra row keeps what it showed.
    eight.erase(eight.begin() + 6);
    // Seven entries are left and none has id 1, so the list offers nothing new to write in the
    // extra row.
    ui->ShowRanking(eight);
    EXPECT_TRUE(Extra()->gameObject()->activeSelf());
    EXPECT_EQ(Extra()->scoreText->text, "7- 10.00% Me");
    // Everybody at 0 %: no division by zero, rows stay in place.
    ui->ShowRanking({Participant(0.f, "A", 2), Participant(0.f, "B", 1)});
    EXPECT_FLOAT_EQ(R().rankingElements[0]->contentTransform->anchoredPosition().x, -40.f);
    // The human is second here, inside the six rows, so the extra row goes away again.
    EXPECT_FALSE(Extra()->gameObject()->activeSelf());
}

TEST_F(HudTest, RowsTakeTheirParticipantsColours) {
    ui->ShowGame();
    Entry e = Participant(12.f, "Ox", 3);
    // The colours come with hasZone set; the entries made by Participant alone carry neither.
    e.hasZone = true;
    e.main = Color::FromBytes(255, 204, 0);
    e.shadow = Color::FromBytes(255, 162, 47);
    e.score = Color::FromBytes(240, 138, 12);
    ui->ShowRanking({e});
    UIRealTimeRankingElement* row = R().rankingElements[0].get();
    EXPECT_EQ(row->backgroundImage->color, e.main);
    // Black ink on the yellow bar: white would read at well under 4.5:1.
    EXPECT_EQ(row->scoreText->color, Color::black());
    EXPECT_EQ(row->backgroundImage->GetComponent<Shadow>()->effectColor, e.shadow);
}

TEST_F(HudTest, TheBestBarFillsAgainstTheBestScore) {
    // Stored before the first frame, in which the game manager starts, so the saved best is there
    // when the HUD first needs it.
    Settings::SetFloat(StoredData::PLAYER_PREFS_BEST_SCORE, 30.f);
    Frame();
    ui->ShowGame();
    ui->UpdateScore(10.f);  // a third of the best still fills to the 0.35 point
    Seconds(0.3f);
    // 10 of 30 is 0.333, which is raised to 0.35; the fill is then 0.383 + 0.617 x 0.35 = 0.599.
    // The 0.383 is the level at which the bar looks empty.
    EXPECT_NEAR(R().GameBestBar->fillAmount(), 0.383f + 0.617f * 0.35f, 1e-4f);
    EXPECT_NEAR(R().GameBestBar->fillAmount(), 0.599f, 1e-3f);
    EXPECT_NEAR(R().GameBestBarshadow->fillAmount(), R().GameBestBar->fillAmount(), 1e-6f);
    float f = R().GameBestBar->fillAmount();
    // The label follows the end of the fill: at 0.599 it stands at about -0.401 x 650 - 5 =
    // -265.7, and at a full bar only the -5 is left.
    EXPECT_NEAR(R().GameScoreText->rectTransform()->anchoredPosition().x, (1.f - f) * -650.f - 5.f, 1e-2f);
    EXPECT_EQ(R().GameScoreText->text, "10.00%");
    EXPECT_EQ(R().GameBestScore->text, "BEST 30.00%");
    ui->UpdateScore(45.f);  // beyond the best: the bar is full, the label at the bar's end
    Seconds(0.3f);
    EXPECT_NEAR(R().GameScoreText->rectTransform()->anchoredPosition().x, -5.f, 1e-2f);
}

// A best of zero cannot be divided by, so this case has values of its own: a full bar, and the
// label at the origin instead of 5 units short of the bar's end.
TEST_F(HudTest, WithNoBestScoreTheBarIsFullAndTheLabelCentred) {
    Frame();
    ui->ShowGame();
    ui->UpdateScore(3.25f);
    EXPECT_FLOAT_EQ(R().GameBestBar->fillAmount(), 1.f);
    EXPECT_FLOAT_EQ(R().GameBestBarshadow->fillAmount(), 1.f);
    EXPECT_EQ(R().GameScoreText->rectTransform()->anchoredPosition(), Vector2(0.f, 0.f));
}

TEST_F(HudTest, TheHomeBarFillsFromItsEmptyLevel) {
    struct Case {
        // The empty level is 0.115 and the best fills the other 0.885 in proportion to 100 %: a
        // best of 50 gives 0.115 + 0.4425 = 0.5575.
        float best, fill;
    } cases[] = {{0.f, 0.115f}, {100.f, 1.f}, {50.f, 0.115f + 0.885f * 0.5f}};
    for (const Case& c : cases) {
        ui->SetBestScore(c.best);
        EXPECT_NEAR(R().BestBar->fillAmount(), c.fill, 1e-5f) << c.best;
        EXPECT_NEAR(R().BestBarShadow->fillAmount(), c.fill, 1e-5f) << c.best;
    }
    // As a float, 12.345 is stored slightly above its decimal value, so two decimals round it up
    // to 12.35.
    ui->SetBestScore(12.345f);
    EXPECT_EQ(R().BestScoreText->text, "12.35%");
}

TEST_F(HudTest, GameOverFiguresAndCoinRewards) {
    Frame();
    ui->ShowGame();
    ui->UpdateKillCount(12);
    EXPECT_EQ(R().KillText->text, "x12");
    ui->SetGameOverScore(12.34f, 12);
    ui->ShowGameOver(false, nullptr);
    EXPECT_EQ(R().GameOverScoreText->text, "12.34%");
    EXPECT_EQ(R().GameOverKillText->text, "x12");
    EXPECT_NEAR(R().GameOverScoreBar->fillAmount(), 0.1234f, 1e-5f);
    EXPECT_TRUE(R().WithoutCoins->activeSelf());

    // With coins the figures go to the coin layout and the kills lose their "x".
    gm->SetEnableCoins(true);
    gm->AddCoins(5);
    ui->Home();
    ui->ShowGame();
    ui->UpdateKillCount(12);
    // The two kill counts differ, which shows where each label gets its figure: the 12 from
    // UpdateKillCount is the count on display, while the 3 given here is what earns coins.
    ui->SetGameOverScore(12.34f, 3);
    ui->ShowGameOver(false, nullptr);
    // 12.34 % pays 123, the fraction of 123.4 being dropped, and 3 kills pay 30. The total of 153
    // is added to the 5 coins already held, giving 158.
    EXPECT_EQ(R().CoinsRewardScore->text, "123");
    EXPECT_EQ(R().CoinsRewardKill->text, "30");
    EXPECT_EQ(R().CoinsRewardTotal->text, "153");
    EXPECT_EQ(R().CoinsGameOverScoreTextRecap->text, "12.34%");
    EXPECT_EQ(R().CoinsGameOverKillText->text, "12");
    // The reference itself now points at the coin layout's text, so code that writes to
    // GameOverScoreText reaches the visible layout without knowing which one it is.
    EXPECT_EQ(R().GameOverScoreText.get(), R().CoinsGameOverScoreText.get());
    EXPECT_EQ(R().CoinsGameOverScoreText->text, "12.34%");
    EXPECT_TRUE(R().WithCoins->activeSelf());
    EXPECT_FALSE(R().WithoutCoins->activeSelf());
    EXPECT_EQ(gm->Coins(), 5 + 153);
    EXPECT_EQ(R().CoinsCounter->text, "158");
}

// Each row's shadow rides under its sliding content, faint; the game-over kills keep their thick
// shadow text in step with the figure.
TEST_F(HudTest, ShadowsFollowWhatTheyDouble) {
    Frame();  // the game manager's start shows the home screen
    ui->ShowGame();
    ui->ShowRanking({Participant(40.f, "A", 2), Participant(10.f, "B", 3), Participant(5.f, "Me", 1)});
    // The content was moved by ShowRanking; the frame lets the shadows catch up before the
    // positions are compared.
    Frame();
    for (size_t i = 0; i < R().rankingElements.size(); ++i) {
        SCOPED_TRACE(i);
        // The argument includes inactive objects. Only three participants are listed, so the last
        // three rows are hidden and their shadows would not be found without it.
        auto* shadow = R().rankingElements[i]->GetComponentInChildren<UIRankShadow>(true);
        ASSERT_NE(shadow, nullptr);
        if (i >= 3) {
            EXPECT_FALSE(shadow->gameObject()->activeInHierarchy()) << "hidden with its row";
            continue;
        }
        RectTransform* content = R().rankingElements[i]->contentTransform.get();
        ASSERT_EQ(shadow->Target.get(), content);
        EXPECT_EQ(shadow->GetComponent<RectTransform>()->anchoredPosition(),
                  content->anchoredPosition() + shadow->Offset);
        EXPECT_FLOAT_EQ(shadow->GetComponent<Image>()->color.a, 36.f / 255.f);
    }
    // The trailing rows slid right; their shadows went with them.
    EXPECT_GT(R().rankingElements[2]->contentTransform->anchoredPosition().x,
              R().rankingElements[0]->contentTransform->anchoredPosition().x);

    ui->UpdateKillCount(12);
    ui->ShowGameOver(false, nullptr);
    Frame();
    EXPECT_EQ(R().GameOverShadowKillText->text, R().GameOverKillText->text);
    EXPECT_EQ(R().GameOverShadowKillText->text, "x12");
}

// Leaves kills, a score row and a finished game behind, then goes through the home screen into a
// second match. Nothing is updated after the last ShowGame, so the values read below are the ones
// it sets itself.
TEST_F(HudTest, ANewMatchStartsWithAFreshHud) {
    Frame();
    ui->ShowGame();
    ui->UpdateKillCount(4);
    ui->ShowRanking({Participant(12.f, "Me", 1)});
    ui->ShowGameOver(false, nullptr);
    ui->Home();
    ui->ShowGame();
    EXPECT_EQ(R().KillText->text, "x0");
    EXPECT_EQ(R().GameScoreText->text, "0.00%");
    EXPECT_FALSE(R().rankingElements[0]->gameObject()->activeSelf());
}

}  // namespace
