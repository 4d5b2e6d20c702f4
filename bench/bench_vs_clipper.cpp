// A capture and a cut against Clipper on the same 2,000-point territory: DrawZone on the main
// thread (inside a frame, as in a match: its triangulations go to the worker pool, woken when the
// frame draws) next to a Clipper union of the territory and the closed excursion, and CutZone
// next to a Clipper intersection of the territory and the side the participant keeps. Clipper's
// time includes handing it the paths (scaled to integers) and its result.
//
// Both sides are timed under the same conditions, call by call. Each iteration's set-up ends
// waiting on the workers (the zone's triangulations), and a thread timed straight out of that
// sleep starts on a cold core: up to twice as slow on a busy machine, whichever side it is. So
// each timed call follows the other side's call (the first one untimed), and no worker runs
// while either side is timed: the pool's wakes are held until both are done.
#include <benchmark/benchmark.h>

#include <polyclipping/clipper.hpp>

#include <vector>

#include "bench/BenchSupport.h"
#include "bench/BenchTerritory.h"
#include "platform/jobs/JobSystem.h"

namespace {

constexpr int kPoints = 2000;
constexpr double kScale = 1 << 16;

ClipperLib::Path ToClipper(const std::vector<Vector2>& pts) {
    ClipperLib::Path out;
    out.reserve(pts.size());
    for (Vector2 p : pts)
        out.push_back(
            {static_cast<ClipperLib::cInt>(p.x * kScale), static_cast<ClipperLib::cInt>(p.y * kScale)});
    return out;
}

size_t ClipperRun(ClipperLib::ClipType type, const std::vector<Vector2>& subject,
                  const std::vector<Vector2>& clip) {
    ClipperLib::Clipper c;
    c.AddPath(ToClipper(subject), ClipperLib::ptSubject, true);
    c.AddPath(ToClipper(clip), ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    c.Execute(type, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return result.empty() ? 0 : result.front().size();
}

void BM_DrawZoneVersusClipperUnion(benchmark::State& state) {
    JobSystem::SetDeterministic(false);
    bench::World(false);
    std::vector<Vector2> outline = bench::Outline(kPoints);
    std::vector<Vector2> trail = bench::Trail(outline);
    Zone* z = bench::StartedZone(outline);
    std::vector<double> ours, reference, wakes;
    auto clipper = [&] { benchmark::DoNotOptimize(ClipperRun(ClipperLib::ctUnion, outline, trail)); };
    for (auto _ : state) {
        z->zonePoints = outline;
        z->SetPlayerExitPosition({outline[0].x, outline[0].y, 0.f});
        JobSystem::HoldWakes();
        clipper();
        ours.push_back(bench::TimeUs([&] { z->DrawZone(trail); }));
        reference.push_back(bench::TimeUs(clipper));
        wakes.push_back(bench::TimeUs([] { JobSystem::ReleaseWakes(); }));
        JobSystem::WaitIdle();
        z->Update();
    }
    bench::ReportRow(state, bench::Median(ours), bench::Median(reference), 0.1);
    state.counters["frame_wake_us"] = bench::Median(wakes);
    state.SetLabel("2,000 points");
    Engine::Reset();
}
BENCHMARK(BM_DrawZoneVersusClipperUnion)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_CutZoneVersusClipperIntersection(benchmark::State& state) {
    JobSystem::SetDeterministic(false);
    bench::World(true);
    std::vector<Vector2> outline = bench::Outline(kPoints);
    float r = outline[0].magnitude();
    Zone* z = bench::StartedZone(outline);
    ZoneManager::Instance()->GetPlayerByID(2)->transform()->SetPosition({-r * 0.5f, 0.f, 0.f});
    std::vector<Vector2> path;
    for (float y = -r - 3.f; y <= r + 3.f; y += 0.4f) path.push_back({r * 0.33f, y});
    // The side the participant keeps, as a polygon.
    std::vector<Vector2> kept = {{-2 * r, -2 * r}, {r * 0.33f, -2 * r}, {r * 0.33f, 2 * r}, {-2 * r, 2 * r}};
    std::vector<double> ours, reference;
    auto clipper = [&] { benchmark::DoNotOptimize(ClipperRun(ClipperLib::ctIntersection, outline, kept)); };
    for (auto _ : state) {
        z->GenerateZoneMesh(outline);
        JobSystem::WaitIdle();
        z->Update();
        JobSystem::HoldWakes();
        clipper();
        ours.push_back(bench::TimeUs([&] { z->CutZone(nullptr, path); }));
        reference.push_back(bench::TimeUs(clipper));
        JobSystem::ReleaseWakes();
    }
    bench::ReportRow(state, bench::Median(ours), bench::Median(reference), 0.3);
    state.SetLabel("2,000 points");
    Engine::Reset();
}
BENCHMARK(BM_CutZoneVersusClipperIntersection)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
