// Ear clipping against earcut on the same territory-like outlines, 250 to 5,000 points. Debian
// ships earcut only as a Python binding: bench/earcut_reference.py times it in a child process
// (pinned like this one) with the binding's call overhead taken off; this side times
// Triangulator::Triangulate on the same points, in the same run.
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
constexpr int kRepeats = 200;

struct Reference {
    double us = 0;
    int triangles = 0;
};

// earcut's medians for every size, measured once for all rows.
const std::map<int, Reference>& EarcutMedians(std::string& error) {
    static std::map<int, Reference> medians;
    static std::string failure;
    static bool done = false;
    if (!done) {
        done = true;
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
        std::string cmd = std::string(python) + " " + script + " " + file.string() + " " +
                          std::to_string(kRepeats) + " 2>&1";
        if (FILE* pipe = popen(cmd.c_str(), "r")) {
            char line[512];
            std::string all;
            while (fgets(line, sizeof line, pipe)) {
                all += line;
                int n = 0, tri = 0;
                double us = 0;
                if (std::sscanf(line, "%d %lf %d", &n, &us, &tri) == 3) medians[n] = {us, tri};
            }
            if (pclose(pipe) != 0 || medians.empty())
                failure = "earcut reference failed (tools/bench-setup installs it): " + all;
        } else {
            failure = "cannot start " + cmd;
        }
        std::filesystem::remove(file);
    }
    error = failure;
    return medians;
}

void BM_TriangulateVersusEarcut(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string error;
    const auto& reference = EarcutMedians(error);
    auto it = reference.find(n);
    if (!error.empty() || it == reference.end()) {
        state.SkipWithError(error.empty() ? "no earcut figure for this size" : error.c_str());
        return;
    }
    std::vector<Vector2> outline = bench::NoisyCircle(n);
    Triangulator t(outline);
    std::vector<double> times;
    size_t triangles = 0;
    for (auto _ : state) {
        for (int k = 0; k < kRepeats; ++k)
            times.push_back(bench::TimeUs([&] { triangles = t.Triangulate().size() / 3; }));
    }
    bench::ReportRow(state, bench::Median(times), it->second.us, 1.0);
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
