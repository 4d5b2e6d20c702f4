// The game: a window by default, or a headless run for demos and machines without a display.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/types/Random.h"
#include "devtools/Autopilot.h"
#include "devtools/DebugPanelOpener.h"
#include "devtools/MatchReport.h"
#include "match/GameManager.h"
#include "modes/FeatureCatalog.h"
#include "modes/MultiManager.h"
#include "platform/jobs/JobSystem.h"
#include "platform/log/Log.h"
#include "platform/net/RoomProtocol.h"
#include "platform/pathfinding/PathfindingSystem.h"
#include "platform/render/RenderService.h"
#include "platform/scene/AppLifecycle.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/Platform.h"
#include "platform/sdl/PrefPath.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "scenes/game/GameScene.h"
#include "scenes/showcase/ShowcaseScene.h"
#include "screens/GameOverPanel.h"
#include "screens/OpenUrl.h"
#include "screens/UIManager.h"
#include "services/KelmHealth.h"
#include "territory/ZoneManager.h"

namespace {

struct Options {
    bool headless = false;
    int frames = 0;  // 0: until the window closes (headless: 10 s of game time)
    uint64_t seed = 0;
    bool seeded = false;
    std::string png;
    bool autopilot = false;
    std::string dataDir;
    std::string window = "540x960";
    std::string features = "full";
    std::string scene;  // empty: boot through the health notice into the game
};

// The scripted player's hands: presses play whenever the home screen is up and nobody is
// playing, and taps the game-over screen's home button after a short look at the result.
void DriveAutopilot() {
    static float gameOverSince = -1.f;
    auto* gm = GameManager::instance.get();
    auto* ui = UIManager::Instance.get();
    auto* zm = ZoneManager::Instance();
    if (!gm || !ui || !zm || !gm->IsStarted) return;
    if (ui->CurrentScreen() == UIManager::Screen::Home && !zm->GetPlayerByID(1)) gm->Play(false);
    if (ui->CurrentScreen() != UIManager::Screen::GameOver) {
        gameOverSince = -1.f;
        return;
    }
    if (gameOverSince < 0.f) gameOverSince = Time::time();
    if (Time::time() - gameOverSince < 3.f) return;
    if (auto* panel = Engine::FindObjectOfType<GameOverPanel>())
        if (Button* home = panel->homeButton(); home && home->IsInteractable()) home->Press();
}

void PrintSecond(int frame) {
    std::printf("frame %6d  objects %4d  started %s\n", frame, Engine::ObjectCount(),
                GameManager::instance && GameManager::instance->IsStarted ? "yes" : "no");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"Turfline: capture the board, one loop at a time."};
    app.add_flag("--headless", o.headless, "Run without a window (demos, CI)");
    app.add_option("--frames", o.frames, "Number of frames to run (headless default: 600)")
        ->check(CLI::NonNegativeNumber);
    auto* seedOpt = app.add_option("--seed", o.seed, "Seed of the random source, for repeatable runs");
    app.add_option("--png", o.png, "Write the last frame to this PNG file");
    app.add_flag("--autopilot", o.autopilot, "Steer the human participant by a scripted pilot");
    app.add_option("--data-dir", o.dataDir, "Folder for settings and pictures (default: the platform's)");
    app.add_option("--window", o.window, "Window size WxH");
    app.add_option("--features", o.features,
                   "Feature variants to play with: names or presets (none, full), comma-separated; "
                   "list shows them all (default: full)");
    bool testMode = false;
    app.add_flag("--test-mode", testMode, "Allow the hidden test panel (F1, or five taps on the top-left corner)");
    app.add_option("--scene", o.scene,
                   "Scene to start in (game, health, showcase; default: boot as the game does)");
    app.add_option(
        "--server", MultiManager::ServerAddress,
        "Room server for multiplayer, HOST:PORT (default: one on this machine, started by the game)");
    CLI11_PARSE(app, argc, argv);
    o.seeded = seedOpt->count() > 0;
    if (!MultiManager::ServerAddress.empty() && !RoomProtocol::ParseAddress(MultiManager::ServerAddress)) {
        std::fprintf(stderr, "--server wants HOST:PORT, for example 127.0.0.1:27315\n");
        return 2;
    }
    if (o.features == "list") {
        std::fputs(FeatureCatalog::ListText().c_str(), stdout);
        return 0;
    }
    std::vector<std::string> variants;
    if (std::string error; !FeatureCatalog::Parse(o.features, variants, error)) {
        std::fprintf(stderr, "--features: %s\n", error.c_str());
        return 2;
    }
    FeatureCatalog::SetRunSet(variants);
    DebugPanelOpener::SetTestModeAllowed(testMode);
    std::string shown;
    for (const std::string& v : variants) shown += (shown.empty() ? "" : ", ") + v;
    Log::Info("Feature variants: " + (shown.empty() ? std::string("none") : shown));

    if (o.seeded)
        Random::InitState(o.seed);
    else
        Random::InitState(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

    std::string dataDir = o.dataDir.empty() ? PersistentDataPath("Brassfen", "Turfline") : o.dataDir;
    if (dataDir.empty()) {
        Log::Warning("No persistent data folder; settings will not be kept");
        Settings::UseMemory();
    } else {
        Settings::Open(dataDir + "/settings.db");
        DataFolder::SetPath(dataDir);
    }

    RegisterGameScenes();
    RegisterShowcaseScene();
    OpenUrl::Opener = [](const std::string& url) { return Platform::OpenUrl(url); };
    if (o.scene.empty()) {
        // The game always boots through the health notice, which then loads the game scene.
        Engine::AddStartupHook(KelmHealth::StartupHook);
        Engine::RunStartupHooks();
    } else if (!Engine::HasScene(o.scene)) {
        Log::Error("Unknown scene: " + o.scene);
        return 2;
    } else {
        Engine::LoadSceneNow(o.scene);
    }

    PlatformOptions po;
    po.headless = o.headless;
    if (!o.headless && !Platform::HasDisplay()) {
        Log::Warning("No display found; running headless");
        po.headless = true;
    }
    if (std::sscanf(o.window.c_str(), "%dx%d", &po.width, &po.height) != 2 || po.width < 64 ||
        po.height < 64) {
        Log::Warning("--window wants WxH (for example 540x960); using 540x960");
        po.width = 540;
        po.height = 960;
    }
    if (!Platform::Init(po)) {
        Log::Error("Could not start the display");
        return 1;
    }
    // Seeded headless runs are repeatable: background jobs finish where they are scheduled and
    // path searches are not cut short by the wall clock.
    if (po.headless && o.seeded) {
        JobSystem::SetDeterministic(true);
        PathfindingSystem::Get().maxFrameTimeMs = 1e6f;
    }

    if (o.autopilot) {
        // Both outlive the switch from the health notice to the game scene.
        Engine::DontDestroyOnLoad(Autopilot::Create(o.seeded ? o.seed : 1)->gameObject());
        Engine::DontDestroyOnLoad(MatchReport::Create(5, [](const std::string& line) {
                                      std::printf("%s\n", line.c_str());
                                      std::fflush(stdout);
                                  })->gameObject());
    }

    const float step = 1.f / 60.f;
    if (po.headless) {
        int frames = o.frames > 0 ? o.frames : 600;
        std::printf("headless: %d frames at 60 Hz (%.1f s of game time)\n", frames, frames * step);
        for (int f = 1; f <= frames && !Engine::QuitRequested(); ++f) {
            // Nobody looks at a headless frame but the last one, when a picture was asked for.
            RenderService::SetDrawing(f == frames && !o.png.empty());
            Platform::PumpEvents();
            Engine::Step(step);
            if (o.autopilot)
                DriveAutopilot();
            else if (f % 60 == 0)
                PrintSecond(Time::frameCount());
        }
    } else {
        // The measured step, capped by the clock (a hitch does not teleport anyone).
        auto last = std::chrono::steady_clock::now();
        int f = 0;
        while (Platform::PumpEvents() && !Engine::QuitRequested() && (o.frames == 0 || f < o.frames)) {
            auto now = std::chrono::steady_clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            Engine::Step(dt);
            if (o.autopilot) DriveAutopilot();
            ++f;
            // Vsync alone does not give the low frame-rate variant its 30 frames per second.
            int target = GameManager::instance ? GameManager::instance->Framerate() : 60;
            if (target > 0)
                std::this_thread::sleep_until(now +
                                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(1.0 / target)));
        }
    }
    // Whatever ended the loop (window closed, back key, frame count), the game hears it quits.
    AppLifecycle::Raise(AppEvent::Quit);
    if (!o.png.empty()) {
        if (Platform::SavePng(o.png))
            std::printf("picture of the last frame: %s\n", o.png.c_str());
        else
            Log::Error("Could not write " + o.png);
    }
    Engine::Reset();
    MultiManager::StopEmbeddedServer();
    Platform::Shutdown();
    Settings::Close();
    return 0;
}
