// The worker pool's hand-off as a zone uses it: a job scheduled on the main thread while the
// workers sleep, collected a frame later. "Hand-off" is the main thread's time in Schedule plus
// the collection (IsCompleted and Complete on a finished job); the round trip is Schedule until a
// worker has run the job, waited for on the main thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/jobs/JobSystem.h"

namespace {

// Long enough for every worker to go back to sleep.
void LetWorkersSleep() {
    std::this_thread::sleep_for(std::chrono::microseconds(300));
}

// Arg 1: inside a frame, where wakes are held until drawing begins (as Engine::Step does); the
// frame's one wake is timed apart as wake_us. Arg 0: outside a frame, waking at once.
void BM_JobHandOff(benchmark::State& state) {
    const bool held = state.range(0) != 0;
    JobSystem::WaitIdle();
    std::vector<double> times, wakes;
    std::atomic<int> ran{0};
    for (auto _ : state) {
        LetWorkersSleep();
        JobHandle h;
        if (held) JobSystem::HoldWakes();
        double t = bench::TimeUs([&] { h = JobSystem::Schedule([&ran] { ran.fetch_add(1); }); });
        if (held) wakes.push_back(bench::TimeUs([] { JobSystem::ReleaseWakes(); }));
        while (!h.IsCompleted()) std::this_thread::yield();
        t += bench::TimeUs([&] {
            benchmark::DoNotOptimize(h.IsCompleted());
            h.Complete();
        });
        times.push_back(t);
        state.SetIterationTime(t * 1e-6);
    }
    if (held) {
        bench::ReportFigure(state, bench::Median(times), 2.0, false);
        state.counters["wake_us"] = bench::Median(wakes);
    } else {
        state.counters["median_us"] = bench::Median(times);
    }
    state.SetLabel(held ? "in a frame" : "outside a frame");
}
BENCHMARK(BM_JobHandOff)->Arg(1)->Arg(0)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_JobRoundTrip(benchmark::State& state) {
    JobSystem::WaitIdle();
    std::vector<double> times;
    for (auto _ : state) {
        LetWorkersSleep();
        std::atomic<bool> started{false};
        double t = bench::TimeUs([&] {
            JobHandle h = JobSystem::Schedule([&started] { started = true; });
            // Wait for a worker to take it, as a zone's next-frame poll does: no stealing here.
            while (!h.IsCompleted()) {
            }
        });
        times.push_back(t);
        state.SetIterationTime(t * 1e-6);
    }
    state.counters["median_us"] = bench::Median(times);
}
BENCHMARK(BM_JobRoundTrip)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
