// The 2D physics world at game scale: 14 moving participants (circles on bodies), 14 trails of
// 500 points (edge chains, radius 0.5), 14 territories of 1,000 points (polygons) and the board's
// rim (a rectangle with a 667-point ring hole). Reports microseconds per step, per ray cast, per
// line cast and per shape update, and a whole frame of the game's physics use.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/BenchArena.h"
#include "core/types/Random.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/EdgeCollider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Physics2DWorld.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/scene/Scene.h"

namespace {

using bench::Arena;
using bench::kParticipants;
using bench::kStep;
using bench::kTrailPoints;

void BM_PhysicsStep(benchmark::State& state) {
    Arena arena;
    arena.Build();
    for (auto _ : state) {
        arena.Steer();
        Engine::Step(kStep);
    }
    auto* world = Engine::FindService<Physics2DWorld>();
    state.SetLabel(std::to_string(world->colliderCount()) + " colliders, " +
                   std::to_string(world->contactCount()) + " contacts");
    Engine::Reset();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// Arg 1: queries pick up moved transforms first (the default); arg 0: they see the last step's.
void BM_Raycast(benchmark::State& state) {
    Arena arena;
    arena.Build();
    Physics2D::SetAutoSyncTransforms(state.range(0) != 0);
    int i = 0;
    for (auto _ : state) arena.Ray(i++ % kParticipants);
    Physics2D::SetAutoSyncTransforms(true);
    Engine::Reset();
}
BENCHMARK(BM_Raycast)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_Linecast(benchmark::State& state) {
    Arena arena;
    arena.Build();
    int k = 0;
    for (auto _ : state) {
        arena.Line(k % kParticipants, k);
        ++k;
    }
    Engine::Reset();
}
BENCHMARK(BM_Linecast)->Unit(benchmark::kMicrosecond);

// The path grid's walkability test and the spawn check: a small box or circle somewhere on the board.
void BM_OverlapBox(benchmark::State& state) {
    Arena arena;
    arena.Build();
    Physics2D::SetAutoSyncTransforms(state.range(0) != 0);
    RandomSource rng(3);
    for (auto _ : state) {
        Vector2 c{rng.Range(-100.f, 100.f), rng.Range(-100.f, 100.f)};
        benchmark::DoNotOptimize(Physics2D::OverlapBox(c, {2.f, 2.f}, 0.f));
    }
    Physics2D::SetAutoSyncTransforms(true);
    Engine::Reset();
}
BENCHMARK(BM_OverlapBox)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_OverlapCircleAll(benchmark::State& state) {
    Arena arena;
    arena.Build();
    RandomSource rng(4);
    for (auto _ : state) {
        Vector2 c{rng.Range(-100.f, 100.f), rng.Range(-100.f, 100.f)};
        benchmark::DoNotOptimize(Physics2D::OverlapCircleAll(c, 3.f));
    }
    Engine::Reset();
}
BENCHMARK(BM_OverlapCircleAll)->Unit(benchmark::kMicrosecond);

void BM_TrailAppend(benchmark::State& state) {
    Arena arena;
    arena.Build();
    int k = 0;
    for (auto _ : state) {
        int i = k++ % kParticipants;
        arena.AppendTrail(i);
        if (arena.trailPoints[i].size() > kTrailPoints + 100) {
            state.PauseTiming();
            arena.TrimTrail(i);
            state.ResumeTiming();
        }
    }
    Engine::Reset();
}
BENCHMARK(BM_TrailAppend)->Unit(benchmark::kMicrosecond);

// A capture: 100 outline points give way to 130 new ones bulging outwards, and back.
void BM_PolygonOutlineReplace(benchmark::State& state) {
    Arena arena;
    arena.Build();
    const bool full = state.range(0) != 0;
    std::vector<Vector2> a = arena.zoneOutlines[3], b;
    Vector2 c{0, 0};
    for (Vector2 v : a) c += v / float(a.size());
    if (full) {
        // Every point moved a little: the whole outline is new.
        for (Vector2 v : a) b.push_back(c + (v - c) * 1.01f);
    } else {
        b.assign(a.begin(), a.begin() + 300);
        for (int k = 0; k < 130; ++k) {
            Vector2 v = a[300 + k * 100 / 130];
            b.push_back(c + (v - c) * 1.3f);
        }
        b.insert(b.end(), a.begin() + 400, a.end());
    }
    bool flip = false;
    for (auto _ : state) {
        arena.zones[3]->SetPoints(flip ? a : b);
        flip = !flip;
    }
    state.SetLabel(full ? "whole outline new" : "300..400 replaced by 130 points");
    Engine::Reset();
}
BENCHMARK(BM_PolygonOutlineReplace)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What one frame of the game asks of the physics: the step, 13 ray casts, 4 line casts, a new
// trail stretch every third frame per participant, a capture about once a second.
void BM_GameFrame(benchmark::State& state) {
    Arena arena;
    arena.Build();
    std::vector<Vector2> alt = arena.zoneOutlines[5];
    for (size_t k = 200; k < 320; ++k) alt[k] = alt[k] * 1.05f;
    for (auto _ : state) {
        int f = arena.frame++;
        arena.Steer();
        Engine::Step(kStep);
        for (int i = 0; i < 13; ++i) arena.Ray(i + 1);
        for (int k = 0; k < 4; ++k) arena.Line((f + k) % kParticipants, f * 4 + k);
        for (int i = f % 3; i < kParticipants; i += 3) {
            arena.AppendTrail(i);
            if (arena.trailPoints[i].size() > kTrailPoints + 100) arena.TrimTrail(i);
        }
        if (f % 60 == 0) arena.zones[5]->SetPoints((f / 60) % 2 ? arena.zoneOutlines[5] : alt);
    }
    Engine::Reset();
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
