// Frame-loop overhead and settings-store writes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"

namespace {

// Times Engine::Step over many objects with small components, and Settings::SetInt against a store
// opened on a real file. Setup and teardown stay outside the timed loops.
class Spin : public Component {
public:
    float acc = 0.f;
    void Update() override { acc += Time::deltaTime(); }
};
class Late : public Component {
public:
    int n = 0;
    void LateUpdate() override { ++n; }
};
// Overrides no per-frame hook, so it adds a component without frame work of its own.
class Idle : public Component {};

void BM_FrameLoop(benchmark::State& state) {
    Engine::Reset();
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        auto* o = Engine::CreateObject("o" + std::to_string(i));
        o->AddComponent<Spin>();
        o->AddComponent<Late>();
        o->AddComponent<Idle>();
    }
    // An untimed step first, so that one-off work of the first frame stays out of the figure.
    Engine::Step(1.f / 60.f);
    for (auto _ : state) Engine::Step(1.f / 60.f);
    state.SetLabel(std::to_string(objects) + " objects x 3 components");
    Engine::Reset();
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The process id keeps simultaneous runs apart; the caller removes the whole folder after closing
// the store.
std::string TempStore() {
    auto dir = std::filesystem::temp_directory_path() / ("turf-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return (dir / "settings.db").string();
}

void BM_SettingsOneWrite(benchmark::State& state) {
    std::string path = TempStore();
    Settings::Open(path);
    int i = 0;
    for (auto _ : state) Settings::SetInt("COINS", ++i);
    Settings::Close();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_SettingsOneWrite)->Unit(benchmark::kMicrosecond);

void BM_SettingsHundredWritesInAFrame(benchmark::State& state) {
    std::string path = TempStore();
    Settings::Open(path);
    int i = 0;
    for (auto _ : state) {
        // One iteration is all hundred writes, key strings included. The counter runs on across
        // iterations, so key0 gets 1, then 101, and no write repeats a key's previous value.
        for (int k = 0; k < 100; ++k) Settings::SetInt("key" + std::to_string(k), ++i);
    }
    Settings::Close();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_SettingsHundredWritesInAFrame)->Unit(benchmark::kMillisecond);

}  // namespace
