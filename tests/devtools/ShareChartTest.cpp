#include <gtest/gtest.h>

#include <algorithm>

#include "devtools/ShareChart.h"
#include "platform/render/DrawList.h"
#include "platform/render/FontProvider.h"
#include "platform/render/Texture2D.h"
#include "platform/sdl/Platform.h"
#include "territory/Zone.h"
#include "tests/participants/MatchFixture.h"

namespace {

using ShareChartTest = MatchFixture;

// Over a piloted match every participant gets a line in its zone's colour, in time order, and the
// marks agree with the match report.
TEST_F(ShareChartTest, RecordsEveryParticipantsShareWithItsDeaths) {
    ShareChart* chart = ShareChart::Create();
    Engine::DontDestroyOnLoad(chart->gameObject());
    StartMatch(4, true);
    Frames(2);
    ASSERT_TRUE(Human() && Human()->PlayerZone());
    Color humanColour = Human()->PlayerZone()->Color;
    for (int f = 0; f < 45 * 60; ++f) {
        Frame();
        KeepHumanPlaying();
    }
    const auto& all = chart->AllSeries();
    size_t deaths = 0;
    int humans = 0;
    for (const ShareChart::Series& s : all) {
        SCOPED_TRACE(s.name);
        EXPECT_FALSE(s.points.empty());
        EXPECT_TRUE(
            std::is_sorted(s.points.begin(), s.points.end(), [](Vector2 a, Vector2 b) { return a.x < b.x; }));
        deaths += s.deaths.size();
        if (s.human) {
            ++humans;
            if (humans == 1) {
                EXPECT_EQ(s.color, humanColour);
            }
        }
    }
    EXPECT_GE(humans, 1);
    EXPECT_EQ(deaths, static_cast<size_t>(report->Deaths()));
    for (Player* p : Zones()->GetPlayers()) {
        // Names come back on later bots: the latest line of that name is this participant's.
        auto it =
            std::find_if(all.rbegin(), all.rend(), [p](const auto& s) { return s.name == p->PlayerName; });
        ASSERT_NE(it, all.rend()) << p->PlayerName;
        EXPECT_NEAR(it->points.back().y, p->ZonePercent, 1e-4f) << p->PlayerName;
    }
    float humanBest = 0.f;
    for (const ShareChart::Series& s : all)
        if (s.human) humanBest = std::max(humanBest, s.best);
    EXPECT_NEAR(humanBest, report->Human().bestShare, 1e-4f);
}

// The picture itself: both lines and their legend swatches drawn in their colours, the higher
// share higher up, and the texts drawn.
class ShareChartPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        ASSERT_TRUE(Platform::Init({true, 64, 64, "test"}));
    }
    void TearDown() override {
        Engine::Reset();
        Platform::Shutdown();
    }
};

TEST_F(ShareChartPictureTest, DrawsLinesMarksLegendAndTexts) {
    const Color red = Color::FromBytes(230, 40, 40), blue = Color::FromBytes(30, 90, 230);
    ShareChart::Series bot{"Redrock",     red, false, {{0.f, 0.5f}, {8.f, 0.5f}, {8.f, 2.f}, {10.f, 2.f}},
                           {{10.f, 2.f}}, {}};
    ShareChart::Series you{
        "Player", blue, true, {{0.f, 0.5f}, {15.f, 0.5f}, {15.f, 5.f}, {20.f, 5.f}}, {}, {{20.f, 5.f}}, 0.f};
    bot.best = 2.f;
    you.best = 5.f;
    DrawList list;
    ShareChart::Draw(list, {bot, you}, "Share of the board", ShareChart::kWidth, ShareChart::kHeight);
    Texture2D picture;
    ASSERT_TRUE(ShareChart::Render(list, picture));
    ASSERT_EQ(picture.width(), ShareChart::kWidth);

    // Pixels close to a colour, within the columns [x0, x1); y counted from the top.
    auto topmost = [&](Color c, int x0, int x1) {
        Color32 k = Color32::From(c);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = x0; x < x1; ++x) {
                Color32 p = picture.GetPixel32(x, picture.height() - 1 - y);
                if (std::abs(p.r - k.r) < 12 && std::abs(p.g - k.g) < 12 && std::abs(p.b - k.b) < 12)
                    return y;
            }
        return -1;
    };
    const int legend = ShareChart::kWidth - 400;
    int redTop = topmost(red, 0, legend), blueTop = topmost(blue, 0, legend);
    ASSERT_GE(redTop, 0);
    ASSERT_GE(blueTop, 0);
    EXPECT_LT(blueTop, redTop) << "5 % stands above 2 %";
    EXPECT_GE(topmost(red, legend, ShareChart::kWidth), 0) << "the legend's swatch";
    EXPECT_GE(topmost(blue, legend, ShareChart::kWidth), 0);
    EXPECT_GE(topmost(Color::FromBytes(40, 44, 60), 0, 400), 0) << "the title's ink";
    EXPECT_LT(topmost(Color::FromBytes(40, 44, 60), 0, 400), 50);

    // Nobody on the board still makes a picture.
    ShareChart::Draw(list, {}, "empty", 100, 100);
    EXPECT_EQ(list.width(), 480);
    EXPECT_TRUE(ShareChart::Render(list, picture));
}

// Every death and win the plot marks is counted in the legend: one mark per kind on a row, with
// the number beside it once there is more than one, clear of the share and of each other.
TEST_F(ShareChartPictureTest, TheLegendCountsEveryMarkThePlotShows) {
    const struct {
        const char* name;
        bool human;
        int deaths, wins;
    } rows[] = {{"Player Longname", true, 2, 0},
                {"Redrock", false, 1, 0},
                {"Bluebell", false, 0, 3},
                {"Mo", false, 5, 1},
                {"Zed", false, 0, 0},
                {"Ivy", false, 12, 2}};
    std::vector<ShareChart::Series> series;
    float share = 1.f;
    for (const auto& r : rows) {
        ShareChart::Series s;
        s.name = r.name;
        s.human = r.human;
        s.color = Color::FromBytes(60, 140, 220);
        s.points = {{0.f, 0.5f}, {30.f, share}};
        for (int i = 0; i < r.deaths; ++i) s.deaths.push_back({2.f + float(i), 0.5f});
        for (int i = 0; i < r.wins; ++i) s.wins.push_back({20.f + float(i), share});
        s.best = share;
        share += 1.f;
        series.push_back(s);
    }
    DrawList list;
    ShareChart::Draw(list, series, "Share of the board", ShareChart::kWidth, ShareChart::kHeight);
    FontProvider& font = FontProvider::Active();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Names may be cut to make room; their first letters are enough to find the row.
        const std::string start = std::string(r.name).substr(0, 2);
        auto name = std::find_if(list.texts().begin(), list.texts().end(),
                                 [&](const TextRun& t) { return t.text.rfind(start, 0) == 0; });
        ASSERT_NE(name, list.texts().end());
        if (r.human) {
            EXPECT_TRUE(name->text.ends_with(" (you)")) << name->text;
        }
        std::vector<const TextRun*> row;  // the name, the share, then the counts, left to right
        for (const TextRun& t : list.texts())
            if (std::abs(t.position.y - name->position.y) <= 1.f &&
                std::abs(t.position.x - name->position.x) < 190.f && t.position.x >= name->position.x)
                row.push_back(&t);
        std::sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->position.x < b->position.x; });
        std::vector<std::string> counts;
        for (size_t i = 2; i < row.size(); ++i) counts.push_back(row[i]->text);
        std::vector<std::string> expected;
        if (r.deaths > 1) expected.push_back(std::to_string(r.deaths));
        if (r.wins > 1) expected.push_back(std::to_string(r.wins));
        EXPECT_EQ(counts, expected);
        for (size_t i = 1; i < row.size(); ++i)
            EXPECT_LE(row[i - 1]->position.x + font.MeasureWidth(row[i - 1]->text, row[i - 1]->pixelSize),
                      row[i]->position.x + 0.5f)
                << row[i - 1]->text << " runs into " << row[i]->text;
    }
    Texture2D picture;
    ASSERT_TRUE(ShareChart::Render(list, picture));
    EXPECT_TRUE(
        picture.SavePNG((std::getenv("TURF_TEST_PNG_DIR") ? std::string(std::getenv("TURF_TEST_PNG_DIR"))
                                                          : std::string("/tmp")) +
                        "/share_chart_legend_counts.png"));
}

}  // namespace
