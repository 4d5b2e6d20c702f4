// The game: a window by default, or a headless run for demos and machines without a display.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "app/turfline/CommandLine.h"
#include "core/types/Random.h"
#include "devtools/Autopilot.h"
#include "devtools/DebugPanelOpener.h"
#include "devtools/MatchReport.h"
#include "devtools/ShareChart.h"
#include "match/GameManager.h"
#include "modes/FeatureCatalog.h"
#include "modes/MultiManager.h"
#include "participants/ZoneManager.h"
#include "platform/jobs/JobSystem.h"
#include "platform/log/Log.h"
#include "platform/pathfinding/PathfindingSystem.h"
#include "platform/render/RenderService.h"
#include "platform/scene/AppLifecycle.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/Platform.h"
#include "platform/sdl/PrefPath.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "progression/BasicPopUp.h"
#include "progression/InventoryManager.h"
#include "scenes/game/GameScene.h"
#include "scenes/icon/IconScene.h"
#include "scenes/showcase/ShowcaseScene.h"
#include "screens/GameOverPanel.h"
#include "screens/OpenUrl.h"
#include "screens/UIManager.h"
#include "services/KelmHealth.h"
#include "services/LocalizationManager.h"

namespace {

// The scripted player's hands: presses play whenever the home screen is up and nobody is
// playing, and taps the game-over screen's home button after a short look at the result.
void DriveAutopilot() {
    static double gameOverSince = -1.0;
    auto* gm = GameManager::instance.get();
    auto* ui = UIManager::Instance.get();
    auto* zm = ZoneManager::Instance();
    if (!gm || !ui || !zm || !gm->IsStarted) return;
    if (ui->CurrentScreen() == UIManager::Screen::Home && !zm->GetPlayerByID(1)) {
        // A new-skin pop-up is read and closed first, as a player would.
        InventoryManager* inventory = InventoryManager::instance.get();
        if (inventory && inventory->ShowingUnlockPopUp()) {
            if (BasicPopUp* popUp = inventory->SkinUnlockPopUp.get()) popUp->Close();
            return;
        }
        gm->Play(false);
    }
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
    // Past a file size limit a write should fail like one on a full disk (the stores handle that),
    // not end the game with SIGXFSZ.
    std::signal(SIGXFSZ, SIG_IGN);
    LaunchOptions o;
    if (int code = ParseCommandLine(argc, argv, o, std::cout, std::cerr); code >= 0) return code;
    MultiManager::ServerAddress = o.server;
    MultiManager::RedirectHosts = o.redirectHosts;
    Log::SetConsoleLevel(o.verbose ? LogLevel::Debug : LogLevel::Info);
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
    DebugPanelOpener::SetTestModeAllowed(o.testMode);
    std::string shown;
    for (const std::string& v : variants) shown += (shown.empty() ? "" : ", ") + v;
    Log::Info("Feature variants: " + (shown.empty() ? std::string("none") : shown));

    if (o.seeded)
        Random::InitState(o.seed);
    else
        Random::InitState(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

    if (!o.lang.empty()) LocalizationManager::runLanguage = o.lang;

    PlatformOptions po;
    po.headless = o.headless;
    if (!o.headless && !Platform::HasDisplay()) {
        Log::Warning("No display found; running headless");
        po.headless = true;
    }
    po.width = o.width;
    po.height = o.height;

    // A headless demo plays with a store of its own, so it never changes the player's saved game.
    std::string tempDir;
    std::string dataDir = o.dataDir;
    if (dataDir.empty() && po.headless) {
        std::string pattern = (std::filesystem::temp_directory_path() / "turfline-demo-XXXXXX").string();
        if (mkdtemp(pattern.data())) tempDir = dataDir = pattern;
    } else if (dataDir.empty()) {
        dataDir = PersistentDataPath("Brassfen", "Turfline");
    }
    if (dataDir.empty()) {
        Log::Warning("No persistent data folder; settings will not be kept");
        Settings::UseMemory();
    } else {
        Settings::Open(dataDir + "/settings.db");
        DataFolder::SetPath(dataDir);
    }

    RegisterGameScenes();
    RegisterShowcaseScene();
    RegisterIconScene();
    OpenUrl::Opener = [](const std::string& url) { return Platform::OpenUrl(url); };
    if (o.scene.empty()) {
        // The game always boots through the health notice, which then loads the game scene.
        Engine::AddStartupHook(KelmHealth::StartupHook);
        Engine::RunStartupHooks();
    } else if (!Engine::HasScene(o.scene)) {
        return RefuseOption(std::cerr, "--scene", "one of game, health, showcase, icon");
    } else {
        Engine::LoadSceneNow(o.scene);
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

    Ref<MatchReport> report;
    if (o.autopilot) {
        // Both outlive the switch from the health notice to the game scene.
        Engine::DontDestroyOnLoad(Autopilot::Create(o.seeded ? o.seed : 1)->gameObject());
        report = MatchReport::Create(5, [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
        Engine::DontDestroyOnLoad(report->gameObject());
    }

    Ref<ShareChart> chart;
    if (!o.chart.empty()) {
        chart = ShareChart::Create();
        Engine::DontDestroyOnLoad(chart->gameObject());
    }

    const float step = 1.f / 60.f;
    if (po.headless) {
        int frames = o.frames > 0 ? o.frames : 600;  // not given: 10 s of game time
        std::printf("headless: %d frames at 60 Hz (%.1f s of game time)\n", frames, frames * step);
        for (int f = 1; f <= frames && !Engine::QuitRequested(); ++f) {
            // Nobody looks at a headless frame but the last one, when a picture was asked for.
            RenderService::SetDrawing(f == frames && !o.png.empty());
            Platform::PumpEvents();
            Engine::Step(step);
            if (f % 300 == 0 && Settings::PendingCount() > 0) Settings::Flush();
            if (o.autopilot)
                DriveAutopilot();
            else if (f % 60 == 0)
                PrintSecond(Time::frameCount());
        }
    } else {
        // The measured step, capped by the clock (a hitch does not teleport anyone).
        auto last = std::chrono::steady_clock::now();
        auto lastPlayerEvent = last;
        uint64_t playerEvents = 0;
        constexpr int kIdleMenuRate = 15;
        int f = 0;
        while (Platform::PumpEvents() && !Engine::QuitRequested() && (o.frames == 0 || f < o.frames)) {
            auto now = std::chrono::steady_clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            Engine::Step(dt);
            if (o.autopilot) DriveAutopilot();
            ++f;
            // Changes a full disk or a lock held back are tried again every few seconds.
            if (f % 300 == 0 && Settings::PendingCount() > 0) Settings::Flush();
            // Vsync alone does not give the low frame-rate variant its 30 frames per second.
            int target = GameManager::instance ? GameManager::instance->Framerate() : 60;
            // Menus nobody touches (home, game over) turn slowly if at all: a low rate is enough,
            // and the first touch or key brings the full rate back.
            if (uint64_t seen = Platform::PlayerEvents(); seen != playerEvents) {
                playerEvents = seen;
                lastPlayerEvent = now;
            }
            UIManager* ui = UIManager::Instance.get();
            bool inMatch = ui && ui->CurrentScreen() == UIManager::Screen::Game;
            if (!inMatch && now - lastPlayerEvent > std::chrono::seconds(2))
                target = std::min(target, kIdleMenuRate);
            if (target > 0)
                std::this_thread::sleep_until(now +
                                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(1.0 / target)));
        }
    }
    if (MatchReport* r = report.get()) {
        std::printf("== summary\n");
        for (const std::string& line : r->Summary()) std::printf("%s\n", line.c_str());
    }
    // Whatever ended the loop (window closed, back key, frame count), the game hears it quits.
    AppLifecycle::Raise(AppEvent::Quit);
    int code = 0;
    if (!o.png.empty()) {
        if (Platform::SavePng(o.png)) {
            std::printf("picture of the last frame: %s\n", o.png.c_str());
        } else {
            Log::Error("Could not write the picture " + o.png);
            code = 1;
        }
    }
    if (ShareChart* c = chart.get()) {
        std::string title = "Share of the board";
        if (o.seeded) title += ", seed " + std::to_string(o.seed);
        if (c->Write(o.chart, title))
            std::printf("chart of the shares: %s\n", o.chart.c_str());
        else
            code = 1;
    }
    Engine::Reset();
    MultiManager::StopEmbeddedServer();
    Platform::Shutdown();
    Settings::Close();
    if (!tempDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir, ec);
    }
    return code;
}
