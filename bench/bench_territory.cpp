// Capture (DrawZone) and cut (CutZone) on outlines of 100, 1,000 and 5,000 points, and the number
// of frames from a capture to its drawn mesh.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "arena/Playground.h"
#include "bench/BenchTerritory.h"
#include "core/types/Maths.h"
#include "match/GameManager.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/jobs/JobSystem.h"
#include "platform/log/Log.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "scenes/zone/ZoneTemplate.h"
#include "territory/Zone.h"

namespace {

using bench::kStep;
using bench::Outline;
using bench::StartedZone;
using bench::Trail;
using bench::World;

void BM_DrawZone(benchmark::State& state) {
    JobSystem::SetDeterministic(false);
    World(false);
    std::vector<Vector2> outline = Outline(static_cast<int>(state.range(0)));
    std::vector<Vector2> trail = Trail(outline);
    Zone* z = StartedZone(outline);
    for (auto _ : state) {
        state.PauseTiming();
        z->zonePoints = outline;
        z->SetPlayerExitPosition({outline[0].x, outline[0].y, 0.f});
        // As inside a frame: the triangulations only queue until the frame draws, so no worker
        // wakes onto this thread's core while it is timed.
        JobSystem::HoldWakes();
        state.ResumeTiming();
        z->DrawZone(trail);
        state.PauseTiming();
        JobSystem::ReleaseWakes();
        JobSystem::WaitIdle();  // collect the background triangulations off the clock
        z->Update();
        state.ResumeTiming();
    }
    state.SetLabel("main thread; triangulation in the background");
    Engine::Reset();
}
BENCHMARK(BM_DrawZone)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The same capture with its two triangulations (zone and captured area) done inline.
void BM_DrawZoneWithTriangulation(benchmark::State& state) {
    JobSystem::SetDeterministic(true);
    World(false);
    std::vector<Vector2> outline = Outline(static_cast<int>(state.range(0)));
    std::vector<Vector2> trail = Trail(outline);
    Zone* z = StartedZone(outline);
    for (auto _ : state) {
        state.PauseTiming();
        z->zonePoints = outline;
        z->SetPlayerExitPosition({outline[0].x, outline[0].y, 0.f});
        state.ResumeTiming();
        z->DrawZone(trail);
        z->Update();  // applies both results
    }
    JobSystem::SetDeterministic(false);
    Engine::Reset();
}
BENCHMARK(BM_DrawZoneWithTriangulation)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A straight cut a third of the way across, the participant standing on the larger side.
void BM_CutZone(benchmark::State& state) {
    JobSystem::SetDeterministic(false);
    World(true);
    std::vector<Vector2> outline = Outline(static_cast<int>(state.range(0)));
    float r = outline[0].magnitude();
    Zone* z = StartedZone(outline);
    ZoneManager::Instance()->GetPlayerByID(2)->transform()->SetPosition({-r * 0.5f, 0.f, 0.f});
    std::vector<Vector2> path;
    for (float y = -r - 3.f; y <= r + 3.f; y += 0.4f) path.push_back({r * 0.33f, y});
    size_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        z->GenerateZoneMesh(outline);
        JobSystem::WaitIdle();
        z->Update();
        // As inside a frame: the cut's triangulation queues until the frame draws, off the clock.
        JobSystem::HoldWakes();
        state.ResumeTiming();
        z->CutZone(nullptr, path);
        state.PauseTiming();
        JobSystem::ReleaseWakes();
        JobSystem::WaitIdle();
        kept = z->zonePoints.size();
        state.ResumeTiming();
    }
    state.counters["points_after"] = static_cast<double>(kept);
    state.counters["path_points"] = static_cast<double>(path.size());
    Engine::Reset();
}
BENCHMARK(BM_CutZone)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Frames from a capture until the zone's drawn mesh has the new outline, with the triangulation
// on the worker pool as in a match.
void BM_CaptureToMeshFrames(benchmark::State& state) {
    JobSystem::SetDeterministic(false);
    World(false);
    std::vector<Vector2> outline = Outline(static_cast<int>(state.range(0)));
    std::vector<Vector2> trail = Trail(outline);
    Zone* z = StartedZone(outline);
    double total = 0.0, worst = 0.0, runs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        z->GenerateZoneMesh(outline);
        Engine::Step(kStep);
        Engine::Step(kStep);
        z->SetPlayerExitPosition({outline[0].x, outline[0].y, 0.f});
        state.ResumeTiming();
        z->DrawZone(trail);
        const int target = static_cast<int>(z->zonePoints.size());
        int frames = 0;
        while (frames < 10) {
            // Frames paced as on a 60 Hz screen: the worker has a frame's time to finish.
            auto frameStart = std::chrono::steady_clock::now();
            Engine::Step(kStep);
            ++frames;
            std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
            const auto& mesh = z->ZoneMesh()->sharedMesh();
            if (mesh && mesh->vertexCount() == target && !z->IsTriangulating()) break;
        }
        total += frames;
        worst = std::max(worst, static_cast<double>(frames));
        runs += 1.0;
    }
    state.counters["frames_mean"] = total / std::max(1.0, runs);
    state.counters["frames_worst"] = worst;
    Engine::Reset();
}
BENCHMARK(BM_CaptureToMeshFrames)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
