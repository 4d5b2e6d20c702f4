#pragma once
// Helpers shared by the benchmark programs: per-call timing, medians, and the counters a
// comparison row reports (tools/bench-report reads them back into one table).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

template <class F>
double TimeUs(F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// One row of the comparison table: our median next to the reference's, measured in the same run
// on the same inputs, their ratio (ours / reference) and the ratio we aim at.
inline void ReportRow(benchmark::State& state, double oursUs, double referenceUs, double goal) {
    state.counters["ours_us"] = oursUs;
    state.counters["reference_us"] = referenceUs;
    state.counters["ratio"] = referenceUs > 0 ? oursUs / referenceUs : 0.0;
    state.counters["goal"] = goal;
}

// A row that is a figure of ours alone (a time, a share, a speed) against its goal.
inline void ReportFigure(benchmark::State& state, double figure, double goal, bool higherIsBetter) {
    state.counters["figure"] = figure;
    state.counters["goal"] = goal;
    state.counters["higher_is_better"] = higherIsBetter ? 1 : 0;
}

}  // namespace bench
