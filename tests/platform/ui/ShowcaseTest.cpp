/*
 * Runs the showcase scene on a headless 540 x 960 platform and judges it by the pictures it
 * renders. One test probes fixed pixels for expected colours and counts dark pixels where text
 * should be; the other feeds taps, typing and a composition through InputState and checks both
 * component state and new pictures. Probe points count y from the top while input counts it from
 * the bottom, so a tap on a probed spot is written as 960 - y.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/input/InputState.h"
#include "platform/render/FontProvider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/Platform.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "scenes/showcase/ShowcaseScene.h"

namespace {
struct Probe {
    const char* what;
    int x, y;  // pixels from the top-left corner
    Color32 expected;
};

// Within a few steps per channel: edges and text are anti-aliased, flat areas are exact.
::testing::AssertionResult Near(Color32 got, Color32 want, int tolerance = 6) {
    auto d = [](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)); };
    if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance && d(got.b, want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ") want (" << int(want.r)
           << ", " << int(want.g) << ", " << int(want.b) << ")";
}

// GetPixel32 counts rows from the bottom: row 60 from the top of a 960-high picture is 960 - 1 -
// 60 = 899.
Color32 At(const Texture2D& t, int x, int yFromTop) {
    return t.GetPixel32(x, t.height() - 1 - yFromTop);
}

// Pixels in a box that are much darker than the light panels behind them.
int DarkPixels(const Texture2D& t, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Color32 c = At(t, x, y);
            // The channels must average below 110. The accent colour (255, 122, 69) sums to 446
            // against a limit of 330, so it does not count as text.
            if (int(c.r) + int(c.g) + int(c.b) < 3 * 110) ++n;
        }
    return n;
}

std::string OutDir() {
    auto dir = std::filesystem::temp_directory_path() / "turfline-ui-tests";
    std::filesystem::create_directories(dir);
    return dir.string();
}
}  // namespace

// Starts the platform and loads the scene afresh for every test. A failed Init ends SetUp and
// skips the test body, though gtest still calls TearDown.
class ShowcaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        PlatformOptions o;
        o.headless = true;
        o.width = 540;
        o.height = 960;
        ASSERT_TRUE(Platform::Init(o));
        RegisterShowcaseScene();
        // The scene is loaded by name, so it has to be registered first.
        Engine::LoadSceneNow("showcase");
    }
    void TearDown() override {
        // The engine lets go of the scene while the platform is still up, the reverse of the order
        // in SetUp.
        Engine::Reset();
        Platform::Shutdown();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            Platform::PumpEvents();
            Engine::Step(1.f / 60.f);
        }
    }
    std::shared_ptr<Texture2D> Picture(const std::string& name) {
        std::string path = OutDir() + "/" + name;
        // ASSERT_TRUE needs a function returning void, so a failed save is only recorded here and
        // the callers assert on the returned picture.
        EXPECT_TRUE(Platform::SavePng(path));
        return Texture2D::LoadPNG(path);
    }
};

TEST_F(ShowcaseTest, RendersEveryKindHeadlessAtKnownColours) {
    Run(30);
    auto pic = Picture("showcase.png");
    ASSERT_TRUE(pic);
    ASSERT_EQ(pic->width(), 540);
    ASSERT_EQ(pic->height(), 960);
    const Probe probes[] = {
        {"sky gradient", 20, 440, {197, 220, 249}},
        {"territory", 60, 300, {255, 122, 69}},
        {"marker on the territory", 117, 315, {255, 255, 255}},
        {"lit sphere under the tilted camera", 428, 350, {85, 211, 255}},
        {"cube's shaded face", 320, 330, {228, 107, 62}},
        {"title panel", 60, 60, {249, 250, 251}},
        {"score bar fill", 100, 518, {255, 122, 69}},
        {"score bar track", 340, 518, {234, 237, 245}},
        {"heart timer", 440, 486, {255, 105, 160}},
        {"play button", 122, 595, {255, 122, 69}},
        {"skins button", 311, 590, {61, 156, 255}},
        {"disabled button, greyed", 457, 590, {133, 142, 162}},
        {"name field", 200, 697, {240, 242, 250}},
        {"leaderboard row", 300, 817, {255, 122, 69}},
        {"joystick stick", 427, 862, {255, 122, 69}},
    };
    for (const Probe& p : probes) EXPECT_TRUE(Near(At(*pic, p.x, p.y), p.expected)) << p.what;
    // Text is drawn: dark strokes of the Chinese title and of the field's "Player".
    EXPECT_GT(DarkPixels(*pic, 150, 30, 390, 90), 400);
    EXPECT_GT(DarkPixels(*pic, 55, 685, 120, 712), 40);
    // ... and nothing but panel where no text is.
    EXPECT_EQ(DarkPixels(*pic, 40, 30, 140, 60), 0);
}

TEST_F(ShowcaseTest, ControlsRespondToThePointer) {
    Run(5);
    auto* sparkles = Engine::FindObjectOfType<ParticleSystem>();
    ASSERT_TRUE(sparkles);
    // Counted just before the tap, so particles already alive are not credited to the burst.
    int before = sparkles->particleCount();
    InputState& in = Engine::Service<InputState>();
    // A tap on the play button bursts sparkles (screen y counts from the bottom).
    const Vector2 play{122.f, 960.f - 595.f};
    // Press and release get a frame each, so the controls see them as two separate steps of a tap.
    // The later taps do the same.
    in.TouchDown(1, play);
    Run(1);
    in.TouchUp(1, play);
    Run(1);
    EXPECT_GE(sparkles->particleCount(), before + 40);

    // The colour drop-down opens over everything; picking blue recolours the territory.
    auto* dd = Engine::FindObjectOfType<Dropdown>();
    ASSERT_TRUE(dd);
    const Vector2 ddAt{400.f, 960.f - 697.f};
    in.TouchDown(2, ddAt);
    Run(1);
    in.TouchUp(2, ddAt);
    Run(2);
    ASSERT_TRUE(dd->isExpanded());
    auto open = Picture("showcase-dropdown.png");
    ASSERT_TRUE(open);
    auto items = dd->items();
    ASSERT_EQ(items.size(), 4u);
    // The item's y counts from the bottom, so it is turned round again for the picture; the sample
    // is taken 60 pixels to the right of the item's position.
    Vector3 second = items[1]->transform()->position();  // overlay canvas: world = screen pixels
    EXPECT_TRUE(Near(At(*open, int(second.x) + 60, 960 - int(second.y)), {255, 255, 255}, 3))
        << "the list covers what is under it";
    in.TouchDown(3, {second.x, second.y});
    Run(1);
    in.TouchUp(3, {second.x, second.y});
    Run(2);
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_EQ(dd->value(), 1);
    auto after = Picture("showcase-blue.png");
    ASSERT_TRUE(after);
    // The same point as the first test's territory probe, where the colour was (255, 122, 69).
    EXPECT_TRUE(Near(At(*after, 60, 300), {61, 156, 255}));

    // Editing the name: a tap focuses the field, typed and composed text show with the caret.
    const Vector2 field{200.f, 960.f - 697.f};
    in.TouchDown(4, field);
    Run(1);
    in.TouchUp(4, field);
    Run(1);
    in.TextInput("Ann");
    in.TextComposition("li");
    Run(1);
    auto editing = Picture("showcase-editing.png");
    ASSERT_TRUE(editing);
    // Counts accent pixels in a box around the field, with a wider tolerance of 20 because thin
    // strokes are blended with what is behind them.
    int caret = 0;
    for (int y = 680; y < 715; ++y)
        for (int x = 40; x < 290; ++x)
            if (Near(At(*editing, x, y), {255, 122, 69}, 20)) ++caret;
    EXPECT_GT(caret, 20) << "caret and composition underline in the accent colour";
    // Return comes while "li" is still being composed. It was not committed as text, so the
    // greeting is expected to hold just "Ann".
    in.KeyDown(KeyCode::Return);
    Run(1);
    auto* greeting = Engine::Find("English");
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->GetComponent<Text>()->text, "Hello, Ann");
}
