// The worker pool next to oneTBB (a task_group, its usual fire-and-wait form) and std::async, the
// two a programmer would otherwise reach for. Same jobs, same run, calls taking turns.
//
//   BM_HandOffVersusTbb    one small job handed off while the workers sleep and collected once it
//                          has run: the main thread's time in the hand-off plus the collection
//                          (for us Schedule + IsCompleted + Complete; for TBB run + wait; for
//                          std::async the call + get).
//   BM_BatchVersusTbb      N independent small jobs handed off together and waited on together,
//                          as a frame's triangulations or a gallery's picture decodes are: from
//                          the first hand-off until the last result is in.
#include <benchmark/benchmark.h>
#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/jobs/JobSystem.h"

namespace {

// Long enough for every worker (ours and TBB's) to go back to sleep.
void LetWorkersSleep() {
    std::this_thread::sleep_for(std::chrono::microseconds(300));
}

// A small job: a few microseconds of arithmetic on its own slot.
void SmallJob(double& out, int seed) {
    double s = 0.0;
    for (int i = 1; i <= 2000; ++i) s += std::sqrt(double(i + seed));
    out = s;
}

// Our hand-off of one job: `held` as in a frame (wakes held until drawing begins, the one wake
// timed apart, as bench_jobs does), else waking at once.
double OursHandOff(bool held, std::atomic<int>& ran, double& wakeUs) {
    JobHandle h;
    if (held) JobSystem::HoldWakes();
    double t = bench::TimeUs([&] { h = JobSystem::Schedule([&ran] { ran.fetch_add(1); }); });
    if (held) wakeUs = bench::TimeUs([] { JobSystem::ReleaseWakes(); });
    while (!h.IsCompleted()) std::this_thread::yield();
    return t + bench::TimeUs([&] {
               benchmark::DoNotOptimize(h.IsCompleted());
               h.Complete();
           });
}

void BM_HandOffVersusTbb(benchmark::State& state) {
    JobSystem::WaitIdle();
    oneapi::tbb::task_group warm;
    warm.run([] {});
    warm.wait();
    std::vector<double> inFrame, wakes, outside, tbb, async;
    std::atomic<int> ran{0};
    double wake = 0.0;
    for (auto _ : state) {
        LetWorkersSleep();
        inFrame.push_back(OursHandOff(true, ran, wake));
        wakes.push_back(wake);
        LetWorkersSleep();
        outside.push_back(OursHandOff(false, ran, wake));
        LetWorkersSleep();
        {
            oneapi::tbb::task_group g;
            std::atomic<bool> done{false};
            double t = bench::TimeUs([&] {
                g.run([&] {
                    ran.fetch_add(1);
                    done.store(true, std::memory_order_release);
                });
            });
            while (!done.load(std::memory_order_acquire)) std::this_thread::yield();
            t += bench::TimeUs([&] { g.wait(); });
            tbb.push_back(t);
        }
        {
            std::atomic<bool> done{false};
            std::future<void> f;
            double t = bench::TimeUs([&] {
                f = std::async(std::launch::async, [&] {
                    ran.fetch_add(1);
                    done.store(true, std::memory_order_release);
                });
            });
            while (!done.load(std::memory_order_acquire)) std::this_thread::yield();
            t += bench::TimeUs([&] { f.get(); });
            async.push_back(t);
        }
    }
    // The figure is the game's hand-off, in a frame; next to it the same job handed off at once
    // (the wake in it), which is what TBB's run and std::async do.
    bench::ReportFigure(state, bench::Median(inFrame), 2.0, false);
    state.counters["frame_wake_us"] = bench::Median(wakes);
    state.counters["ours_at_once_us"] = bench::Median(outside);
    state.counters["tbb_us"] = bench::Median(tbb);
    state.counters["async_us"] = bench::Median(async);
    state.counters["at_once_vs_tbb"] = bench::Median(outside) / std::max(1e-9, bench::Median(tbb));
    state.SetLabel("one job, in a frame; at once, TBB and std::async alongside");
}
BENCHMARK(BM_HandOffVersusTbb)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_BatchVersusTbb(benchmark::State& state) {
    const int n = int(state.range(0));
    JobSystem::WaitIdle();
    std::vector<double> results(static_cast<size_t>(n));
    std::vector<double> ours, oursHandOut, tbb, async;
    std::vector<JobHandle> handles(static_cast<size_t>(n));
    std::vector<std::future<void>> futures(static_cast<size_t>(n));
    for (auto _ : state) {
        LetWorkersSleep();
        double handOut = bench::TimeUs([&] {
            for (int i = 0; i < n; ++i)
                handles[size_t(i)] = JobSystem::Schedule([&results, i] { SmallJob(results[size_t(i)], i); });
        });
        ours.push_back(handOut + bench::TimeUs([&] {
                           for (JobHandle& h : handles) h.Complete();
                       }));
        oursHandOut.push_back(handOut);
        LetWorkersSleep();
        tbb.push_back(bench::TimeUs([&] {
            oneapi::tbb::task_group g;
            for (int i = 0; i < n; ++i) g.run([&results, i] { SmallJob(results[size_t(i)], i); });
            g.wait();
        }));
        async.push_back(bench::TimeUs([&] {
            for (int i = 0; i < n; ++i)
                futures[size_t(i)] =
                    std::async(std::launch::async, [&results, i] { SmallJob(results[size_t(i)], i); });
            for (auto& f : futures) f.get();
        }));
        benchmark::DoNotOptimize(results.data());
    }
    bench::ReportRow(state, bench::Median(ours), bench::Median(tbb), 1.0);
    state.counters["async_us"] = bench::Median(async);
    state.counters["ours_hand_out_us"] = bench::Median(oursHandOut);
    double one = bench::TimeUs([&] { SmallJob(results[0], 0); });
    state.counters["job_us"] = one;
    state.SetLabel(std::to_string(n) + " jobs; reference TBB task_group, std::async alongside");
}
BENCHMARK(BM_BatchVersusTbb)->Arg(8)->Arg(32)->Iterations(400)->Unit(benchmark::kMicrosecond);

}  // namespace
