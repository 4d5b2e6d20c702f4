#include <gtest/gtest.h>

#include "platform/render/RenderService.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SoftwareSurface.h"
#include "platform/ui/Image.h"
#include "screens/UIRealTimeRankingElement.h"
#include "tests/screens/ScreensFixture.h"

namespace {

class HudPictureTest : public ScreensFixture {
protected:
    HudPictureTest() { render = true; }
};

UIManager::RankingEntry Row(float percent, const std::string& name, int id, Color main) {
    UIManager::RankingEntry e;
    e.percent = percent;
    e.name = name;
    e.ownerId = id;
    e.hasZone = true;
    e.main = main;
    e.shadow = main * 0.7f;
    e.score = main * 0.6f;
    return e;
}

int Distance(Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

}  // namespace

// The match HUD (the score bar, the ranking rows with their bars, outlined labels) drawn by our
// rasteriser looks as SDL draws the same frame: panels where SDL puts them, in their colours,
// and the rows' bars show their participants' colours.
TEST_F(HudPictureTest, PanelsAndLabelsDrawAsSdlDrawsThem) {
    Frame();
    ui->ShowGame();
    ui->UpdateScore(12.5f);
    ui->ShowRanking({Row(23.5f, "Player", 1, Color::FromBytes(230, 90, 200)),
                     Row(11.75f, "Sandbox", 2, Color::FromBytes(40, 200, 210)),
                     Row(4.f, "Gravel", 3, Color::FromBytes(150, 60, 230))});
    Seconds(0.5f);
    Picture ours = Snapshot("hud_ours");
    ASSERT_FALSE(ours.pixels.empty());

    const DrawList& frame = Engine::Service<RenderService>().lastFrame();
    size_t panels = 0, texts = 0;
    for (const DrawCommand& c : frame.commands()) {
        panels += c.kind == DrawCommandKind::Triangles && c.texture;
        texts += c.kind == DrawCommandKind::Text;
    }
    EXPECT_GE(panels, 5u);
    EXPECT_GT(texts, 20u);

    SdlFonts fonts;
    SoftwareSurface sdl(&fonts, false);
    ASSERT_TRUE(sdl.Render(frame));
    std::vector<Color32> theirs;
    sdl.ReadPixels(theirs);
    ASSERT_EQ(theirs.size(), ours.pixels.size());
    // Panel corners may sit a pixel apart (SDL snaps them to whole pixels), nothing else moves.
    size_t far = 0, moved = 0;
    const int w = ours.width, h = ours.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = size_t(y) * size_t(w) + size_t(x);
            if (Distance(ours.pixels[i], theirs[i]) <= 40) continue;
            ++far;
            int best = 255;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    size_t j = size_t(std::clamp(y + dy, 0, h - 1)) * size_t(w) +
                               size_t(std::clamp(x + dx, 0, w - 1));
                    best = std::min(
                        {best, Distance(ours.pixels[i], theirs[j]), Distance(theirs[i], ours.pixels[j])});
                }
            moved += best > 40;
        }
    EXPECT_LT(double(far) / double(theirs.size()), 0.01);
    EXPECT_LT(double(moved) / double(theirs.size()), 0.0005);

    // Most of each row's bar shows its participant's colour (its label covers the rest).
    for (size_t k = 0; k < 3; ++k) {
        Image* bar = R().rankingElements[k]->backgroundImage;
        Canvas* canvas = Canvas::Of(bar->gameObject());
        ASSERT_TRUE(canvas);
        UiAffine toScreen = canvas->LocalToScreen(bar->transform());
        Rect r = bar->rectTransform()->rect();
        Vector2 a = toScreen.Apply({r.xMin(), r.yMin()}), b = toScreen.Apply({r.xMax(), r.yMax()});
        int inColour = 0, all = 0;
        for (int y = int(std::min(a.y, b.y)) + 2; y < int(std::max(a.y, b.y)) - 2; ++y)
            for (int x = int(std::min(a.x, b.x)) + 2; x < std::min(int(std::max(a.x, b.x)) - 2, w); ++x) {
                ++all;
                inColour += Near(ours.At({float(x), float(y)}), Color32::From(bar->color), 12);
            }
        EXPECT_GT(all, 100) << k;
        EXPECT_GT(inColour, all / 2) << k << ": " << inColour << " of " << all;
    }
}
