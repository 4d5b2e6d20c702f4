// The game: a window by default, or a headless run for demos and machines without a display.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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

struct Options {
    bool headless = false;
    int frames = 0;  // 0: until the window closes (headless: 10 s of game time)
    uint64_t seed = 0;
    bool seeded = false;
    std::string png;
    std::string chart;
    bool autopilot = false;
    bool testMode = false;
    bool verbose = false;
    std::string dataDir;
    int width = 540, height = 960;
    std::string features = "full";
    std::string scene;  // empty: boot through the health notice into the game
    std::string lang;   // empty: the stored choice (or, the first time, the system's)
};

constexpr int kMaxFrames = 100'000'000;  // about 19 days at 60 Hz
constexpr int kMinSide = 64, kMaxSide = 8192;
const char* const kScenes[] = {"game", "health", "showcase", "icon"};

// Bad input on the command line: one line saying what is accepted, exit code 2.
int Refuse(const std::string& option, const std::string& accepted) {
    std::fprintf(stderr, "turfline: %s wants %s (see --help)\n", option.c_str(), accepted.c_str());
    return 2;
}

// A whole number of digits only, within [lo, hi].
bool ParseWhole(const std::string& text, uint64_t lo, uint64_t hi, uint64_t& out) {
    if (text.empty() || text.size() > 20) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        uint64_t d = uint64_t(c - '0');
        if (v > (UINT64_MAX - d) / 10) return false;
        v = v * 10 + d;
    }
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// -1 to go on, or the exit code.
int Parse(int argc, char** argv, Options& o) {
    std::string frames, seed, window;
    CLI::App app{"Turfline: capture the board, one loop at a time."};
    app.add_flag("--headless", o.headless, "Run without a window (demos, CI)");
    app.add_option("--frames", frames, "Number of frames to run, 1 to 100000000 (headless default: 600)");
    app.add_option("--seed", seed,
                   "Seed of the random source, 0 to 18446744073709551615, for repeatable runs");
    app.add_option("--png", o.png, "Write the last frame to this .png file");
    app.add_option("--chart", o.chart,
                   "Write a chart of every participant's share of the board over the run to this .png file");
    app.add_flag("--autopilot", o.autopilot, "Steer the human participant by a scripted pilot");
    app.add_option(
        "--data-dir", o.dataDir,
        "Folder for settings and pictures (default: the platform's; headless runs: a temporary one)");
    app.add_option("--window", window, "Window size WxH, each side 64 to 8192 (default: 540x960)");
    app.add_option("--features", o.features,
                   "Feature variants to play with: names or presets (none, full), comma-separated; "
                   "list shows them all (default: full)");
    app.add_flag("--test-mode", o.testMode,
                 "Allow the hidden test panel (F1, or five taps on the top-left corner)");
    app.add_option("--scene", o.scene,
                   "Scene to start in (game, health, showcase, icon; default: boot as the game does)");
    app.add_option(
        "--server", MultiManager::ServerAddress,
        "Room server for multiplayer, HOST:PORT (default: one on this machine, started by the game)");
    app.add_option("--lang", o.lang, "Language for this run: zh or en (default: the one chosen in the game)");
    app.add_flag("--verbose", o.verbose, "Also print the debug lines");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "turfline: %s (see --help)\n", e.what());
        return 2;
    }
    uint64_t v = 0;
    if (!frames.empty()) {
        if (!ParseWhole(frames, 1, kMaxFrames, v))
            return Refuse("--frames", "a number of frames from 1 to 100000000");
        o.frames = static_cast<int>(v);
    }
    if (!seed.empty()) {
        if (!ParseWhole(seed, 0, UINT64_MAX, v))
            return Refuse("--seed", "a whole number from 0 to 18446744073709551615");
        o.seed = v;
        o.seeded = true;
    }
    if (!window.empty()) {
        size_t x = Lower(window).find('x');
        uint64_t w = 0, h = 0;
        if (x == std::string::npos || !ParseWhole(window.substr(0, x), kMinSide, kMaxSide, w) ||
            !ParseWhole(window.substr(x + 1), kMinSide, kMaxSide, h))
            return Refuse("--window", "WIDTHxHEIGHT with each side from 64 to 8192, for example 540x960");
        o.width = static_cast<int>(w);
        o.height = static_cast<int>(h);
    }
    for (auto [option, file] :
         {std::pair<const char*, const std::string*>{"--png", &o.png}, {"--chart", &o.chart}}) {
        if (file->empty()) continue;
        std::string ext = Lower(std::filesystem::path(*file).extension().string());
        if (ext != ".png")
            return Refuse(option, "a file name ending in .png (pictures are written as PNG only)");
        std::error_code ec;
        auto folder = std::filesystem::path(*file).parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            return Refuse(option, "a file in an existing folder; " + folder.string() + " is not one");
    }
    if (!o.lang.empty() && o.lang != "zh" && o.lang != "en") return Refuse("--lang", "zh or en");
    if (!MultiManager::ServerAddress.empty() && !RoomProtocol::ParseAddress(MultiManager::ServerAddress))
        return Refuse("--server", "HOST:PORT, for example 127.0.0.1:27315");
    if (!o.scene.empty()) {
        bool known = false;
        for (const char* s : kScenes) known |= o.scene == s;
        if (!known) return Refuse("--scene", "one of game, health, showcase, icon");
    }
    return -1;
}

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
    Options o;
    if (int code = Parse(argc, argv, o); code >= 0) return code;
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
        return Refuse("--scene", "one of game, health, showcase, icon");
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
