// Ear clipping against earcut on the same territory-like outlines, 250 to 5,000 points. Debian
// ships earcut only as a Python binding: bench/earcut_reference.py times it in a child process
// (pinned like this one) with the binding's call overhead taken off; this side times
// Triangulator::Triangulate on the same points, in the same run, the two sides taking turns.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchShapes.h"
#include "bench/BenchSupport.h"
#include "geometry/Triangulator.h"

namespace {

constexpr int kSizes[] = {250, 500, 1000, 2000, 5000};
// Rounds alternate between the two sides so that a machine busy for a while weighs on both.
constexpr int kRounds = 5;
constexpr int kRepeats = 60;

struct Reference {
    std::vector<double> us;  // earcut's median of each round
    int triangles = 0;
};

// One round of earcut on every size, in a child process; false (and `error`) when it fails.
bool EarcutRound(std::map<int, Reference>& medians, std::string& error) {
    const char* python = "/usr/bin/python3";
    std::string script = std::string(TURF_SOURCE_DIR) + "/bench/earcut_reference.py";
    auto file = std::filesystem::temp_directory_path() / ("turf-earcut-" + std::to_string(getpid()));
    {
        std::ofstream out(file);
        for (int n : kSizes) {
            for (Vector2 p : bench::NoisyCircle(n)) out << p.x << ' ' << p.y << ' ';
            out << '\n';
        }
    }
    std::string cmd =
        std::string(python) + " " + script + " " + file.string() + " " + std::to_string(kRepeats) + " 2>&1";
    int got = 0;
    std::string all;
    if (FILE* pipe = popen(cmd.c_str(), "r")) {
        char line[512];
        while (fgets(line, sizeof line, pipe)) {
            all += line;
            int n = 0, tri = 0;
            double us = 0;
            if (std::sscanf(line, "%d %lf %d", &n, &us, &tri) == 3) {
                medians[n].us.push_back(us);
                medians[n].triangles = tri;
                ++got;
            }
        }
        if (pclose(pipe) != 0) got = 0;
    }
    std::filesystem::remove(file);
    if (got == 0) error = "earcut reference failed (tools/bench-setup installs it): " + all;
    return got > 0;
}

// Our per-call times for every size, one round.
void OursRound(std::map<int, std::vector<double>>& times) {
    for (int n : kSizes) {
        std::vector<Vector2> outline = bench::NoisyCircle(n);
        Triangulator t(outline);
        for (int k = 0; k < kRepeats; ++k)
            times[n].push_back(bench::TimeUs([&] { benchmark::DoNotOptimize(t.Triangulate()); }));
    }
}

struct Measured {
    std::map<int, Reference> earcut;
    std::map<int, std::vector<double>> ours;
    std::string error;
};

const Measured& Measure() {
    static Measured m;
    static bool done = false;
    if (!done) {
        done = true;
        for (int round = 0; round < kRounds && m.error.empty(); ++round) {
            if (EarcutRound(m.earcut, m.error)) OursRound(m.ours);
        }
    }
    return m;
}

void BM_TriangulateVersusEarcut(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Measured& m = Measure();
    auto it = m.earcut.find(n);
    auto ours = m.ours.find(n);
    if (!m.error.empty() || it == m.earcut.end() || ours == m.ours.end()) {
        state.SkipWithError(m.error.empty() ? "no earcut figure for this size" : m.error.c_str());
        return;
    }
    std::vector<Vector2> outline = bench::NoisyCircle(n);
    Triangulator t(outline);
    size_t triangles = 0;
    for (auto _ : state) triangles = t.Triangulate().size() / 3;
    bench::ReportRow(state, bench::Median(ours->second), bench::Median(it->second.us), 1.0);
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["earcut_triangles"] = it->second.triangles;
    state.SetLabel(std::to_string(n) + " points");
}
BENCHMARK(BM_TriangulateVersusEarcut)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
