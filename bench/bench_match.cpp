// Whole matches, headless: 13 bots and the human on the pilot, the real game scene.
//
//   BM_MatchSpeed              game seconds per wall second (one iteration = one game second)
//   BM_MatchPhases             µs per frame by phase of the frame, bots' decision step, captures
//                              with their cuts, and the frames from a capture to its drawn mesh
//   BM_MatchEffects            game seconds per wall second of a drawn match, with the board's
//                              effects and without them
//   BM_FiveMinuteMatch         the five-minute match in one go, with the peak resident memory
//
// Each runs with background jobs inline (the seeded, repeatable mode: triangulation is counted in
// the captures) and on the worker pool (/async: the main thread only collects triangulations),
// drawing every frame as a window does (/draw:1) or only building the simulation as headless runs
// do (/draw:0). Run BM_FiveMinuteMatch on its own for a meaningful peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <map>

#include "bench/BenchMatch.h"
#include "bench/BenchSupport.h"
#include "core/MatchEvent.h"
#include "core/MatchEvents.h"
#include "core/types/Random.h"
#include "devtools/Autopilot.h"
#include "match/GameManager.h"
#include "participants/ParticipantCosts.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/jobs/JobSystem.h"
#include "platform/log/Log.h"
#include "platform/pathfinding/PathfindingSystem.h"
#include "platform/render/RenderService.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "scenes/game/GameScene.h"
#include "screens/TrailEffects.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.f / 60.f;

// Timestamps of one frame's phase boundaries, taken by services placed first and last in the
// service list and by a component that runs first in its phase.
struct Marks {
    Clock::time_point input0, input1, physics0, physics1, updateEnd, late0, tween0, tween1, render0, render1;
};
Marks gMarks;

struct FirstProbe : EngineService {
    void InputStep() override { gMarks.input0 = Clock::now(); }
    void PhysicsStep(float) override { gMarks.physics0 = Clock::now(); }
    void TweenStep() override { gMarks.tween0 = Clock::now(); }
    void RenderStep() override { gMarks.render0 = Clock::now(); }
};
struct LastProbe : EngineService {
    void InputStep() override { gMarks.input1 = Clock::now(); }
    void PhysicsStep(float) override { gMarks.physics1 = Clock::now(); }
    void TweenStep() override { gMarks.tween1 = Clock::now(); }
    void RenderStep() override { gMarks.render1 = Clock::now(); }
};
// Its repeating call opens the routine phase (delayed calls run just before the routines); its
// late update, being the oldest object's, opens the late-update phase.
struct PhaseProbe : Component {
    PhaseProbe() {
        RegisterMethod("Mark", [] { gMarks.updateEnd = Clock::now(); });
    }
    void Start() override { InvokeRepeating("Mark", 0.f, 0.0001f); }
    void LateUpdate() override { gMarks.late0 = Clock::now(); }
};

double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

void StartMatch(uint64_t seed, bool inlineJobs, bool probes) {
    auto before = [] {
        Engine::Service<FirstProbe>();
        SceneObject* probe = Engine::CreateObject("PhaseProbe");
        Engine::DontDestroyOnLoad(probe);
        probe->AddComponent<PhaseProbe>();
    };
    auto after = [] { Engine::Service<LastProbe>(); };
    if (probes)
        bench::StartMatch(seed, inlineJobs, before, after);
    else
        bench::StartMatch(seed, inlineJobs);
}

using bench::KeepHumanPlaying;

void BM_MatchSpeed(benchmark::State& state) {
    bool inlineJobs = state.range(0) == 0;
    // draw:0 is the headless run, which builds no pictures but the one it saves.
    RenderService::SetDrawing(state.range(1) != 0);
    StartMatch(7, inlineJobs, false);
    auto begin = Clock::now();
    for (auto _ : state) {
        Engine::StepFrames(60, kStep);
        KeepHumanPlaying();
    }
    double wall = std::chrono::duration<double>(Clock::now() - begin).count();
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The undrawn match is a row: game seconds per wall second against the speed aimed at.
    if (state.range(1) == 0 && wall > 0) bench::ReportFigure(state, state.iterations() / wall, 400, true);
    state.counters["participants"] = ZoneManager::instance ? ZoneManager::instance->GetNbPlayers() : 0;
    Engine::Reset();
    JobSystem::SetDeterministic(false);
    RenderService::SetDrawing(true);
}
BENCHMARK(BM_MatchSpeed)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"async", "draw"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(10.0);

// What the board's effects (fire, warning, capture flash and pops, kill text, sounds) cost a
// drawn frame: the same match with them (effects:1) and with their object removed (effects:0).
void BM_MatchEffects(benchmark::State& state) {
    RenderService::SetDrawing(true);
    StartMatch(7, true, false);
    if (state.range(0) == 0)
        if (TrailEffects* fx = Engine::FindObjectOfType<TrailEffects>()) Engine::Destroy(fx->gameObject());
    for (auto _ : state) {
        Engine::StepFrames(60, kStep);
        KeepHumanPlaying();
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Engine::Reset();
    JobSystem::SetDeterministic(false);
}
BENCHMARK(BM_MatchEffects)->Arg(0)->Arg(1)->ArgName("effects")->Unit(benchmark::kMillisecond)->MinTime(10.0);

void BM_MatchPhases(benchmark::State& state) {
    bool inlineJobs = state.range(0) == 0;
    RenderService::SetDrawing(state.range(1) != 0);
    StartMatch(11, inlineJobs, true);
    std::map<std::string, double> sum;
    int frames = 0;
    // Frames from a capture to the next recomputed share of the capturer (its mesh drawn).
    std::map<Player*, int> captureFrame;
    double latencySum = 0.0;
    int latencies = 0, latencyMax = 0;
    auto onCapture = MatchEvents::Subscribe<MatchEvent::Capture>(
        [&](const MatchEvent::Capture& e) { captureFrame[e.who] = Time::frameCount(); });
    auto onShare =
        MatchEvents::Subscribe<MatchEvent::PercentChanged>([&](const MatchEvent::PercentChanged& e) {
            auto it = captureFrame.find(e.who);
            if (it == captureFrame.end()) return;
            int d = Time::frameCount() - it->second;
            if (d > 0) {
                latencySum += d;
                ++latencies;
                latencyMax = std::max(latencyMax, d);
                captureFrame.erase(it);
            }
        });
    ParticipantCosts::Reset();
    for (auto _ : state) {
        auto begin = Clock::now();
        Engine::Step(kStep);
        auto end = Clock::now();
        ++frames;
        sum["frame"] += Micros(begin, end);
        sum["start"] += Micros(begin, gMarks.input0);
        sum["input_ui"] += Micros(gMarks.input0, gMarks.input1);
        sum["physics"] += Micros(gMarks.physics0, gMarks.physics1);
        sum["update"] += Micros(gMarks.physics1, gMarks.updateEnd);
        sum["routines_paths"] += Micros(gMarks.updateEnd, gMarks.late0);
        sum["late_update"] += Micros(gMarks.late0, gMarks.tween0);
        sum["tweens"] += Micros(gMarks.tween0, gMarks.tween1);
        sum["render"] += Micros(gMarks.render0, gMarks.render1);
        sum["end_destroy"] += Micros(gMarks.render1, end);
        if (frames % 60 == 0) KeepHumanPlaying();
    }
    onCapture.reset();
    onShare.reset();
    double n = frames > 0 ? frames : 1;
    for (auto& [k, v] : sum) state.counters[k + "_us"] = v / n;
    state.counters["bots_decision_us"] = ParticipantCosts::botNanos / 1000.0 / n;
    // The bots' decisions as a share of the undrawn frame is a row: half the 28.8 % they once took.
    if (state.range(1) == 0 && sum["frame"] > 0)
        bench::ReportFigure(state, 100.0 * ParticipantCosts::botNanos / 1000.0 / sum["frame"], 14.4, false);
    state.counters["captures_cuts_us"] = ParticipantCosts::captureNanos / 1000.0 / n;
    state.counters["us_per_capture"] =
        ParticipantCosts::captures ? ParticipantCosts::captureNanos / 1000.0 / ParticipantCosts::captures
                                   : 0.0;
    state.counters["captures_per_s"] = ParticipantCosts::captures / (n * kStep);
    state.counters["path_requests_per_s"] = ParticipantCosts::pathRequests / (n * kStep);
    state.counters["capture_to_mesh_frames"] = latencies ? latencySum / latencies : 0.0;
    state.counters["capture_to_mesh_frames_max"] = latencyMax;
    Engine::Reset();
    JobSystem::SetDeterministic(false);
    RenderService::SetDrawing(true);
}
BENCHMARK(BM_MatchPhases)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"async", "draw"})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(7200);

// 18,000 frames as the headless demo plays them (drawing nothing), and the peak
// resident memory of the process afterwards.
void BM_FiveMinuteMatch(benchmark::State& state) {
    for (auto _ : state) {
        Engine::Reset();
        Settings::UseMemory();
        Log::SetConsoleLevel(LogLevel::Error);
        JobSystem::SetDeterministic(true);
        RenderService::SetDrawing(false);
        Random::InitState(7);
        RegisterGameScenes();
        Engine::LoadSceneNow("game");
        PathfindingSystem::Get().maxFrameTimeMs = 1e6f;
        for (int f = 1; f <= 18000; ++f) {
            if (f == 30) {
                Autopilot::Create(7 * 7919u + 1u);
                GameManager::instance->Play(false);
            }
            Engine::Step(kStep);
        }
        Engine::Reset();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = usage.ru_maxrss / 1024.0;
    JobSystem::SetDeterministic(false);
    RenderService::SetDrawing(true);
}
BENCHMARK(BM_FiveMinuteMatch)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
