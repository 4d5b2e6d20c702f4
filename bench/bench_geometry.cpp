// Geometry kit timings: ear clipping (grid-indexed against the whole-ring scan), the background
// run's latency in frames, and the area and containment tests on a territory-sized outline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "bench/BenchShapes.h"
#include "core/types/Maths.h"
#include "core/types/Random.h"
#include "core/types/Vector2.h"
#include "geometry/MathUtils.h"
#include "geometry/MeshUtils.h"
#include "geometry/Triangulator.h"

namespace {

using bench::NoisyCircle;

void BM_Triangulate(benchmark::State& state) {
    std::vector<Vector2> outline = NoisyCircle(static_cast<int>(state.range(0)));
    Triangulator t(outline);
    for (auto _ : state) benchmark::DoNotOptimize(t.Triangulate());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Triangulate)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

void BM_TriangulateReference(benchmark::State& state) {
    std::vector<Vector2> outline = NoisyCircle(static_cast<int>(state.range(0)));
    Triangulator t(outline);
    for (auto _ : state) benchmark::DoNotOptimize(t.TriangulateReference());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TriangulateReference)->Arg(100)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same circle with four arcs replaced by straight chords sampled at the same spacing, as
// straight trail runs leave them: their nearly collinear corners take the ear test's strip search.
std::vector<Vector2> WithStraightRuns(int n, int runs = 4, float radius = 20.f) {
    std::vector<Vector2> out = NoisyCircle(n, radius, 0.01f);
    int per = n / (2 * runs);
    auto at = [&](int i) {
        float angle = 2.f * Maths::PI * i / n;
        return Vector2{radius * std::cos(angle), radius * std::sin(angle)};
    };
    for (int run = 0; run < runs; ++run) {
        int first = 2 * run * per, last = first + per;
        for (int i = first; i < last; ++i)
            out[i] = Vector2::LerpUnclamped(at(first), at(last), float(i - first) / (last - first));
    }
    return out;
}

void BM_TriangulateStraightRuns(benchmark::State& state) {
    std::vector<Vector2> outline = WithStraightRuns(static_cast<int>(state.range(0)));
    Triangulator t(outline);
    for (auto _ : state) benchmark::DoNotOptimize(t.Triangulate());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TriangulateStraightRuns)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_TriangulateStraightRunsReference(benchmark::State& state) {
    std::vector<Vector2> outline = WithStraightRuns(static_cast<int>(state.range(0)));
    Triangulator t(outline);
    for (auto _ : state) benchmark::DoNotOptimize(t.TriangulateReference());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TriangulateStraightRunsReference)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Frames of 1/60 s until the background run is collected, polling once per frame as a zone does.
// The main thread sleeps through the rest of each frame; "frames" is the mean number of polls.
void BM_TriangulateWithJobLatency(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::microseconds(16667);
    std::vector<Vector2> outline = NoisyCircle(static_cast<int>(state.range(0)));
    Triangulator t;
    double polls = 0, collectedAfterMs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        t.TriangulateWithJob(outline);
        int n = 0;
        auto next = start;
        bool done = false;
        while (!done) {
            next += frame;
            std::this_thread::sleep_until(next);
            ++n;
            done = t.UpdateJobStatus(false);
        }
        collectedAfterMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        polls += n;
        benchmark::DoNotOptimize(t.indexes.data());
    }
    state.counters["frames"] = polls / state.iterations();
    state.counters["collected_ms"] = collectedAfterMs / state.iterations();
}
BENCHMARK(BM_TriangulateWithJobLatency)->Arg(1000)->Arg(5000)->Iterations(30)->Unit(benchmark::kMillisecond);

// Time from scheduling to completion of the run itself, without frame pacing.
void BM_TriangulateWithJobRun(benchmark::State& state) {
    std::vector<Vector2> outline = NoisyCircle(static_cast<int>(state.range(0)));
    Triangulator t;
    for (auto _ : state) {
        t.TriangulateWithJob(outline);
        t.triangulateHandle.Complete();
        benchmark::DoNotOptimize(t.UpdateJobStatus(false));
    }
}
BENCHMARK(BM_TriangulateWithJobRun)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_GetPolygonSurface(benchmark::State& state) {
    std::vector<Vector2> outline = NoisyCircle(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(MathUtils::GetPolygonSurface(outline));
}
BENCHMARK(BM_GetPolygonSurface)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_IsPointInside(benchmark::State& state) {
    std::vector<Vector2> outline = NoisyCircle(static_cast<int>(state.range(0)));
    RandomSource rnd(5);
    std::vector<Vector3> probes;
    for (int i = 0; i < 256; ++i) probes.push_back({rnd.Range(-25.f, 25.f), rnd.Range(-25.f, 25.f), 0.f});
    size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(MeshUtils::IsPointInside(probes[k++ & 255], outline));
}
BENCHMARK(BM_IsPointInside)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
