// Capture (DrawZone) and cut (CutZone) on outlines of 100, 1,000 and 5,000 points, and the number
// of frames from a capture to its drawn mesh.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "arena/Playground.h"
#include "match/GameManager.h"
#include "core/types/Maths.h"
#include "participants/Player.h"
#include "platform/jobs/JobSystem.h"
#include "platform/log/Log.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "scenes/zone/ZoneTemplate.h"
#include "territory/Zone.h"
#include "territory/ZoneManager.h"

namespace {

constexpr float kStep = 1.f / 60.f;

// A quiet world: managers, the zone template and an idle participant template.
void World(bool newCut) {
    Engine::Reset();
    Settings::UseMemory();
    Log::SetConsoleEnabled(false);
    RegisterZoneTemplate();
    Engine::RegisterTemplate("Player", [](Transform* parent) {
        SceneObject* o = Engine::CreateObject("Player", parent);
        o->AddComponent<Player>()->SetEnabled(false);
        return o;
    });
    Engine::CreateObject("Managers")->AddComponent<ZoneManager>();
    auto* gm = Engine::CreateObject("GameManager")->AddComponent<GameManager>();
    gm->NbPlayers = 1;
    gm->SetEnableNewCutAlgo(newCut);
}

// A circle of n points about 0.5 apart (the spacing captures keep).
std::vector<Vector2> Outline(int n) {
    float r = static_cast<float>(n) * 0.5f / (2.f * Maths::PI);
    std::vector<Vector2> pts;
    for (int k = 0; k < n; ++k) {
        double a = 2.0 * Maths::PI * k / n;
        pts.push_back({r * static_cast<float>(std::cos(a)), r * static_cast<float>(std::sin(a))});
    }
    return pts;
}

// An excursion of 60 samples that leaves at point 0 and comes back a tenth of the way round.
std::vector<Vector2> Trail(const std::vector<Vector2>& outline) {
    int n = static_cast<int>(outline.size());
    float r = outline[0].magnitude();
    int back = std::max(2, n / 10);
    std::vector<Vector2> t;
    for (int i = 0; i <= 60; ++i) {
        double a = 2.0 * Maths::PI * back / n * i / 60.0;
        float rr = r + (i == 0 ? -0.1f : 1.5f);
        t.push_back({rr * static_cast<float>(std::cos(a)), rr * static_cast<float>(std::sin(a))});
    }
    return t;
}

Zone* StartedZone(const std::vector<Vector2>& outline) {
    Zone* z = Engine::Instantiate("Zone")->GetComponent<Zone>();
    z->OwnerID = 2;
    z->Radius = 3.f;
    Engine::Step(kStep);
    z->GenerateZoneMesh(outline);
    Engine::Step(kStep);
    return z;
}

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
        state.ResumeTiming();
        z->DrawZone(trail);
        state.PauseTiming();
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
        state.ResumeTiming();
        z->CutZone(nullptr, path);
        kept = z->zonePoints.size();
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
