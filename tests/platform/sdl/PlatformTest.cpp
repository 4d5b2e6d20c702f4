/*
 * Exercises the platform layer through its public calls: frames rendered headless or in a window,
 * saved pictures, the event pump, sound and the check on web addresses. Tests that need another
 * window or size shut the platform down and start it again, then build their scene afresh. Window
 * tests skip where no window can be opened. Frames are judged by reading pixels back, and log
 * captures count the messages a failure may leave.
 */
#include <cstdlib>
#include <filesystem>

#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Texture2D.h"
#include "platform/sdl/WindowBackend.h"
#include "tests/platform/render/RenderFixture.h"

class PlatformTest : public RenderFixture {};

TEST_F(PlatformTest, HeadlessFramesSaveAsPng) {
    MakeCamera(5.f, {0.f, 0.f, -10.f}, Color::FromBytes(10, 20, 30));
    MakeRect("square", -1.f, -1.f, 1.f, 1.f, 0.f, Color::red());
    EXPECT_TRUE(Platform::PumpEvents());
    Engine::Step(1.f / 60.f);
    std::string path = OutDir() + "/platform_frame.png";
    // A picture left by an earlier run would otherwise let a save that wrote nothing pass.
    std::filesystem::remove(path);
    ASSERT_TRUE(Platform::SavePng(path));
    auto back = Texture2D::LoadPNG(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 200);
    EXPECT_EQ(back->height(), 300);
    // The centre pixel looks at the world's origin, inside the square; the corner pixel shows the
    // camera's background.
    EXPECT_EQ(back->GetPixel32(100, 150), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(back->GetPixel32(2, 2), (Color32{10, 20, 30, 255}));
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "dummy") {
        EXPECT_FALSE(Platform::HasDisplay());
    }
}

TEST_F(PlatformTest, QuitEndsThePumpAndSavingBeforeAFrameFails) {
    Platform::Shutdown();
    // A fresh start means no frame has been drawn yet, which is what makes the save below fail.
    ASSERT_TRUE(Platform::Init({true, 64, 64, "t"}));
    LogCapture log;
    EXPECT_FALSE(Platform::SavePng(OutDir() + "/never.png"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(Platform::PumpEvents());
    Engine::Quit();
    EXPECT_FALSE(Platform::PumpEvents());
}

TEST_F(PlatformTest, BadSizesFallBackToTheDefault) {
    Platform::Shutdown();
    LogCapture log;
    ASSERT_TRUE(Platform::Init({true, 0, -5, "t"}));
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    // Both sizes are bad, yet they share a single warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// The window backend (here on the dummy driver, with SDL's renderer drawing every triangle)
// shows the same frame as the headless one.
TEST_F(PlatformTest, WindowAndHeadlessShowTheSameFrame) {
    // Called once per backend, because the reset between the two runs drops the scene. The
    // camera's 10 degree roll gives slanted edges, where two rasterizers are likeliest to
    // disagree.
    auto build = [] {
        Camera* cam = MakeCamera(5.f, {0.f, 0.f, -10.f}, Color::FromBytes(255, 251, 219));
        cam->transform()->SetRotation(Quaternion::Euler(0.f, 0.f, 10.f));
        MakeRect("a", -2.f, -2.f, 1.f, 1.f, 0.f, Color::FromBytes(255, 107, 107));
        MakeRect("b", -0.5f, -0.5f, 2.5f, 3.f, -1.f, Color::FromBytes(77, 171, 247), 3000);
    };
    build();
    Engine::Step(1.f / 60.f);
    // Taken before the shutdown, as the headless backend is gone once the window opens.
    Frame headless = RenderFrame();

    Engine::Reset();
    Platform::Shutdown();
    if (!Platform::Init({false, 200, 300, "window test"})) GTEST_SKIP() << "no window on this machine";
    build();
    Engine::Step(1.f / 60.f);
    auto* window = dynamic_cast<WindowBackend*>(RenderBackend::Active());
    ASSERT_NE(window, nullptr);
    std::vector<Color32> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(window->ReadFrame(shown, w, h));
    ASSERT_EQ(w, 200);
    ASSERT_EQ(h, 300);
    size_t far = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        Color32 a = shown[i], b = headless.pixels[i];
        // A pixel counts when its worst channel is off by more than 40. Of 60,000 pixels, fewer
        // than 600 may do so.
        far += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 40;
    }
    EXPECT_LT(double(far) / double(shown.size()), 0.01);  // edges may sit a pixel apart
    EXPECT_TRUE(Platform::SavePng(OutDir() + "/platform_window_frame.png"));
}

// A window whose picture does not change draws it once; the next change is drawn at once.
TEST_F(PlatformTest, AStillWindowDrawsItsPictureOnce) {
    Engine::Reset();
    Platform::Shutdown();
    if (!Platform::Init({false, 200, 300, "window test"})) GTEST_SKIP() << "no window on this machine";
    MakeCamera(5.f, {0.f, 0.f, -10.f}, Color::FromBytes(255, 251, 219));
    MakeRect("a", -2.f, -2.f, 1.f, 1.f, 0.f, Color::FromBytes(255, 107, 107));
    auto* window = dynamic_cast<WindowBackend*>(RenderBackend::Active());
    ASSERT_NE(window, nullptr);
    // The scene holds still over ten steps, so the first draws and the other nine are skipped.
    Engine::StepFrames(10, 1.f / 60.f);
    EXPECT_EQ(window->drawnFrames(), 1);
    EXPECT_EQ(window->skippedFrames(), 9);
    MakeRect("b", -0.5f, -0.5f, 2.5f, 3.f, -1.f, Color::FromBytes(77, 171, 247), 3000);
    Engine::Step(1.f / 60.f);
    EXPECT_EQ(window->drawnFrames(), 2);
    std::vector<Color32> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(window->ReadFrame(shown, w, h));
    // Row 150, column 100 is the centre, which both rectangles cover. The new one is nearer the
    // camera, so its colour here shows that the change reached the window.
    EXPECT_EQ(shown[size_t(150) * 200 + 100], (Color32{77, 171, 247, 255}));  // the new rectangle
}

// Headless runs open SDL's dummy sound driver, so every sound path runs without a device; a
// missing sound is one warning, not one per play.
TEST_F(PlatformTest, HeadlessRunsPlaySoundsOnTheDummyDriver) {
    ASSERT_NE(Audio::Backend(), nullptr);
    LogCapture log;
    Audio::PlayMusic("music_loop");
    Audio::PlayEffect("capture");
    Audio::PlayEffect("no_such_sound");
    Audio::PlayEffect("no_such_sound");
    // The single warning covers both plays of the missing name, and also means that the music and
    // the "capture" effect were found.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    Audio::StopMusic();
    Platform::Shutdown();
    EXPECT_EQ(Audio::Backend(), nullptr);
}

// What the opener refuses before anything is launched (nothing here reaches a browser).
TEST(PlatformUrl, OnlyBoundedWebAddressesAreOpened) {
    struct Case {
        std::string url;
        bool opened;
    } cases[] = {
        {"https://example.org/privacy", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"Http://example.org", true},
        {"https://example.org/" + std::string(Platform::kMaxUrlLength - 20, 'a'), true},
        {"https://example.org/" + std::string(200000, 'a'), false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/\nrm", false},
        {"", false},
    };
    // CheckUrl returns its reason for refusing, so an empty string means accepted. The address is
    // cut to 40 characters to keep a failure message readable.
    for (const Case& c : cases) EXPECT_EQ(Platform::CheckUrl(c.url).empty(), c.opened) << c.url.substr(0, 40);
    LogCapture log;
    // Goes through the opener itself, with an address the check refuses, so the refusal is seen in
    // the log without a launch.
    EXPECT_FALSE(Platform::OpenUrl("https://example.org/" + std::string(200000, 'a')));
    EXPECT_EQ(log.CountContaining("characters long"), 1);
}
