// The gallery opening with 100 saved 540 x 540 pictures, frame by frame on the headless software
// backend: the first drawn frame, the longest frame while the pictures arrive (read and decoded
// on the worker pool, a few at a time), and the time until all are shown; next to the same
// opening with every picture decoded on the main thread at once. And the picture at the end of a
// match on a 1080 x 1920 phone: render, read back, PNG encode, write, list kept.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchPictures.h"
#include "bench/BenchSupport.h"
#include "match/GameManager.h"
#include "platform/jobs/JobSystem.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/Platform.h"
#include "platform/sdl/SdlImageCodec.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Settings.h"
#include "scenes/screens/ScreensScene.h"
#include "screens/PokedexLoader.h"
#include "screens/ScreenshotAlbum.h"
#include "screens/UIManager.h"
#include "tests/screens/TempDataFolder.h"
#include "tests/screens/TerritoryCopy.h"

namespace {

constexpr int kPictures = 100;
constexpr float kStep = 1.f / 60.f;

struct Gallery {
    TempDataFolder folder;
    UIManager* ui = nullptr;
    std::vector<std::string> names;

    // draw: frames are drawn by the headless software backend (SDL's software renderer); without
    // it they run every step but the drawing, which a GPU window does off the main thread's CPU.
    explicit Gallery(bool draw) {
        JobSystem::SetDeterministic(false);
        Log::SetConsoleLevel(LogLevel::Warning);
        Engine::Reset();
        Settings::UseMemory();
        Platform::Init({true, 540, 960, "gallery bench"});
        SdlImageCodec::Install();
        DataFolder::CreateFolder(DataFolder::File("screenshots"));
        ScreenshotItems items;
        for (int i = 0; i < kPictures; ++i) {
            std::vector<Color32> px = bench::TerritoryPicture(540, i);
            std::vector<uint8_t> png;
            ImageCodec::EncodePNG(540, 540, px.data(), png);
            std::string name =
                ScreenshotAlbum::ShortName(540, 540, "2026-01-01_00-00-00_" + std::to_string(i + 2));
            DataFolder::WriteFile(DataFolder::File(name), png);
            items.ScreenshotPaths.push_back(name);
        }
        ScreenshotAlbum::Save(items);
        names = items.ScreenshotPaths;
        SceneObject* cam = Engine::CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0.f, 0.f, -50.f});
        cam->AddComponent<Camera>();
        ui = Engine::CreateObject("Managers")->AddComponent<UIManager>();
        BuildScreens(ui);
        auto* gm = Engine::CreateObject("GameManager")->AddComponent<GameManager>();
        gm->SetEnablePokedex(true);
        Engine::Step(kStep);
        ui->Home();
        Engine::Step(kStep);
        if (!draw) {
            backend = RenderBackend::Active();
            RenderBackend::SetActive(nullptr);
        }
    }
    RenderBackend* backend = nullptr;
    ~Gallery() {
        JobSystem::WaitIdle();
        if (backend) RenderBackend::SetActive(backend);
        Engine::Reset();
        Platform::Shutdown();
    }
    PokedexLoader* Loader() const { return ui->references.Pokedex->GetComponent<PokedexLoader>(); }
};

void BM_GalleryOpenWith100Pictures(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    Gallery g(drawn);
    std::vector<double> first, longest, all, eager, steady, home;
    for (auto _ : state) {
        home.push_back(bench::TimeUs([] { Engine::Step(kStep); }) / 1000.0);
        double worst = 0.0, total = 0.0;
        double f = bench::TimeUs([&] {
            g.ui->ShowPokedex();
            Engine::Step(kStep);
        });
        total = f;
        for (int n = 0; n < 2000 && g.Loader()->Shown() < kPictures; ++n) {
            double t = bench::TimeUs([] { Engine::Step(kStep); });
            worst = std::max(worst, t);
            total += t;
        }
        steady.push_back(bench::TimeUs([] { Engine::Step(kStep); }) / 1000.0);
        first.push_back(f / 1000.0);
        longest.push_back(std::max(worst, f) / 1000.0);
        all.push_back(total / 1000.0);
        g.ui->HidePokedex();
        Engine::Step(kStep);

        // The same opening with every picture decoded in the opening's frame.
        eager.push_back(bench::TimeUs([&] {
                            g.ui->ShowPokedex();
                            g.Loader()->Clear();
                            for (const std::string& name : g.names)
                                benchmark::DoNotOptimize(g.ui->LoadSprite(name));
                            Engine::Step(kStep);
                        }) /
                        1000.0);
        g.ui->HidePokedex();
        Engine::Step(kStep);
    }
    bench::ReportFigure(state, bench::Median(longest), 33.0, false);
    state.counters["first_frame_ms"] = bench::Median(first);
    state.counters["longest_frame_ms"] = bench::Median(longest);
    state.counters["all_shown_ms"] = bench::Median(all);
    state.counters["all_at_once_frame_ms"] = bench::Median(eager);
    state.counters["home_frame_ms"] = bench::Median(home);
    state.counters["gallery_frame_ms"] = bench::Median(steady);
    state.SetLabel(drawn ? "longest frame, ms; 100 pictures of 540 x 540; drawn in software"
                         : "longest frame, ms; 100 pictures of 540 x 540; main-thread work");
}
BENCHMARK(BM_GalleryOpenWith100Pictures)->Arg(0)->Arg(1)->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_EndOfMatchPicture(benchmark::State& state) {
    Gallery g(false);
    g.ui->LoadScreenshotPaths();
    ::Screen::SetSize(1080, 1920);
    // A second per picture: every picture gets a name of its own, as in play.
    static std::time_t now;
    now = 1800000000;
    ScreenshotAlbum::SetClock([] { return now++; });
    std::vector<double> total, encode;
    for (auto _ : state) {
        g.ui->references.EndZone =
            MakeTerritoryCopy({30.f, -12.f}, {9.f, 6.f}, Color::FromBytes(62, 168, 251));
        g.ui->SetEndZone();
        total.push_back(bench::TimeUs([&] { benchmark::DoNotOptimize(g.ui->TakeEndShapeScreenshot()); }) /
                        1000.0);
        g.ui->CleanEndZone();
        Engine::Step(kStep);
    }
    std::vector<Color32> px = bench::TerritoryPicture(540, 1);
    for (int i = 0; i < 20; ++i) {
        std::vector<uint8_t> png;
        encode.push_back(bench::TimeUs([&] { ImageCodec::EncodePNG(540, 540, px.data(), png); }) / 1000.0);
    }
    ScreenshotAlbum::SetClock(nullptr);
    bench::ReportFigure(state, bench::Median(total), 33.0, false);
    state.counters["picture_ms"] = bench::Median(total);
    state.counters["encode_ms"] = bench::Median(encode);
    state.counters["listed"] = double(g.ui->ScreenItems().ScreenshotPaths.size());
    state.SetLabel("ms per picture, 540 x 540 from a 1080 x 1920 screen");
}
BENCHMARK(BM_EndOfMatchPicture)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
