#include <algorithm>

#include "participants/ColorManager.h"
#include "participants/ColorUtils.h"
#include "participants/Player.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "scenes/participants/ParticipantTemplates.h"
#include "screens/UIRealTimeRankingElement.h"
#include "tests/screens/ScreensFixture.h"

namespace {

Color ToColor(Color32 c) {
    return Color::FromBytes(c.r, c.g, c.b);
}

class ReadabilityTest : public ScreensFixture {
protected:
    void SetUp() override {
        render = true;
        ScreensFixture::SetUp();
        palette = Engine::CreateObject("Colors")->AddComponent<ColorManager>();
    }
    ColorManager* palette = nullptr;
};

}  // namespace

// Every palette colour's ranking row, drawn over land of its own colour: the bar is opaque and the
// text's ink reaches 4.5:1 against it on the rendered pixels.
TEST_F(ReadabilityTest, RankingRowsReadOverLandOfTheirOwnColour) {
    ASSERT_GT(palette->PaletteSize(), 0);
    Frame();
    ui->ShowGame();
    for (int i = 0; i < palette->PaletteSize(); ++i) {
        SCOPED_TRACE("palette colour " + std::to_string(i));
        Color main = palette->GetColorForIndex(i);
        Camera::main()->backgroundColor = main;
        UIManager::RankingEntry e;
        e.percent = 12.34f;
        e.name = "Longname Kingfisher";
        e.ownerId = 2;
        e.hasZone = true;
        e.main = main;
        e.shadow = palette->GetShadowColorForIndex(i);
        e.score = palette->GetScoreColorForIndex(i);
        ui->ShowRanking({e});
        UIRealTimeRankingElement* row = R().rankingElements[0].get();
        Picture pic = Snapshot("feel-row-" + std::to_string(i));
        ASSERT_FALSE(pic.pixels.empty());
        // The text's box on screen: its darkest or lightest pixel against the bar.
        Vector2 c = ScreenCenter(row->scoreText.get());
        float best = 1.f;
        int inked = 0;
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -80; dx <= 80; ++dx) {
                float ratio =
                    ColorUtils::ContrastRatio(ToColor(pic.At({c.x + float(dx), c.y + float(dy)})), main);
                best = std::max(best, ratio);
                if (ratio >= 4.5f) ++inked;
            }
        EXPECT_GE(best, 4.5f);
        EXPECT_GT(inked, 40);  // whole strokes, not a stray pixel
        EXPECT_GE(ColorUtils::ContrastRatio(row->scoreText->color, main), 4.5f);
        // The best share and the kill count over the same land.
        for (Text* hud : {R().GameBestScore.get(), R().KillText.get()}) {
            SCOPED_TRACE(hud->text);
            Vector2 at = ScreenCenter(hud);
            float strongest = 1.f;
            int strong = 0;
            for (int dy = -14; dy <= 14; ++dy)
                for (int dx = -60; dx <= 60; ++dx) {
                    float ratio = ColorUtils::ContrastRatio(
                        ToColor(pic.At({at.x + float(dx), at.y + float(dy)})), main);
                    strongest = std::max(strongest, ratio);
                    if (ratio >= 4.5f) ++strong;
                }
            EXPECT_GE(strongest, 4.5f);
            EXPECT_GT(strong, 20);
        }
        // The name was cut to the row and says so.
        EXPECT_NE(row->scoreText->text.find("\u2026"), std::string::npos) << row->scoreText->text;
    }
}

// A name too long for its row keeps whole characters, Chinese ones included.
TEST(RankingRowFitTest, NamesAreCutOnWholeCharactersWithAnEllipsis) {
    auto atMost = [](size_t bytes) { return [bytes](const std::string& t) { return t.size() <= bytes; }; };
    EXPECT_EQ(UIRealTimeRankingElement::FitName(1.f, "Ox", 3, atMost(40)), "3- 1.00% Ox");
    EXPECT_EQ(UIRealTimeRankingElement::FitName(1.f, "Kingfisher", 3, atMost(16)), "3- 1.00% King\u2026");
    // Each of these takes three bytes: never half a character.
    EXPECT_EQ(UIRealTimeRankingElement::FitName(1.f, "翠鸟飞过", 3, atMost(17)), "3- 1.00% 翠\u2026");
    EXPECT_EQ(UIRealTimeRankingElement::FitName(1.f, "Kingfisher", 3, atMost(2)), "3- 1.00% \u2026");
}

// The floating name labels: whatever the participant's name colour, an opaque rim in the ink
// that contrasts with it.
TEST_F(ReadabilityTest, NameLabelsHaveARimThatContrastsWithTheName) {
    RegisterParticipantTemplates();
    for (int i = 0; i < palette->PaletteSize(); ++i) {
        SCOPED_TRACE("palette colour " + std::to_string(i));
        SceneObject* label = Engine::Instantiate("PlayerName");
        ASSERT_NE(label, nullptr);
        Text* text = label->GetComponentInChildren<Text>(true);
        ASSERT_NE(text, nullptr);
        Player::StyleNameLabel(text, palette->GetScoreColorForIndex(i));
        auto* rim = text->gameObject()->GetComponent<Outline>();
        ASSERT_NE(rim, nullptr);
        EXPECT_FLOAT_EQ(rim->effectColor.a, 1.f);
        EXPECT_GE(ColorUtils::ContrastRatio(text->color, rim->effectColor), 4.5f);
        Engine::Destroy(label);
    }
}

// The ink choice itself, on the extremes and the mid-tones where both inks come closest.
TEST(ContrastTest, ReadableInkReachesFourAndAHalfEverywhere) {
    EXPECT_NEAR(ColorUtils::ContrastRatio(Color::black(), Color::white()), 21.f, 0.01f);
    EXPECT_NEAR(ColorUtils::ContrastRatio(Color::gray(), Color::gray()), 1.f, 1e-5f);
    for (int r = 0; r <= 255; r += 15)
        for (int g = 0; g <= 255; g += 15)
            for (int b = 0; b <= 255; b += 15) {
                Color bg = Color::FromBytes(r, g, b);
                ASSERT_GE(ColorUtils::ContrastRatio(ColorUtils::ReadableInk(bg), bg), 4.5f)
                    << r << "," << g << "," << b;
            }
}
