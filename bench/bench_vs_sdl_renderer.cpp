// The recorded real-match frame (see bench_render.cpp) drawn by our software rasteriser and by
// SDL2's own software renderer (SDL_CreateSoftwareRenderer on a surface, every batch through
// SDL_RenderGeometryRaw and every line of text as a cached SDL texture), each into its own
// surface of the same size, calls taking turns. The two pictures are compared once at the end:
// the share of pixels more than 10% apart and the mean difference. TURF_BENCH_PNG=DIR saves both
// pictures there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchRealMatch.h"
#include "bench/BenchSupport.h"
#include "platform/render/DrawList.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderService.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SoftwareSurface.h"

namespace {

struct Closeness {
    double farShare = 0.0;  // pixels with a channel more than 10% apart, percent of all
    double meanDiff = 0.0;  // mean channel difference, percent of full scale
};

Closeness Compare(const SoftwareSurface& a, const SoftwareSurface& b) {
    std::vector<uint32_t> pa, pb;
    a.ReadArgb(pa);
    b.ReadArgb(pb);
    Closeness c;
    if (pa.empty() || pa.size() != pb.size()) return c;
    size_t far = 0;
    double sum = 0.0;
    for (size_t i = 0; i < pa.size(); ++i) {
        int worst = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            int d = std::abs(int((pa[i] >> shift) & 0xFF) - int((pb[i] >> shift) & 0xFF));
            worst = std::max(worst, d);
            sum += d;
        }
        far += worst > 25;
    }
    c.farShare = 100.0 * double(far) / double(pa.size());
    c.meanDiff = 100.0 * sum / (3.0 * 255.0 * double(pa.size()));
    return c;
}

void SavePicture(const SoftwareSurface& s, const std::string& path) {
    std::vector<Color32> px;
    s.ReadPixels(px);
    std::vector<uint8_t> png;
    if (!ImageCodec::EncodePNG(s.width(), s.height(), px.data(), png)) return;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

void DrawBoth(benchmark::State& state, int w, int h) {
    // A copy: the frame's textures live in the scene, which stays as it is while we draw.
    DrawList frame = Engine::Service<RenderService>().BuildFrame(w, h);
    SdlFonts fonts;
    SoftwareSurface ours(&fonts, true), sdl(&fonts, false);
    // First draws fill both sides' text and texture caches, as a running game has them.
    ours.Render(frame);
    sdl.Render(frame);
    std::vector<double> oursMs, sdlMs;
    for (auto _ : state) {
        oursMs.push_back(bench::TimeUs([&] { ours.Render(frame); }) / 1000.0);
        sdlMs.push_back(bench::TimeUs([&] { sdl.Render(frame); }) / 1000.0);
    }
    if (const char* dir = std::getenv("TURF_BENCH_PNG")) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h) + ".png";
        SavePicture(ours, std::string(dir) + "/vs-sdl-ours-" + size);
        SavePicture(sdl, std::string(dir) + "/vs-sdl-reference-" + size);
    }
    Closeness c = Compare(ours, sdl);
    bench::ReportRow(state, bench::Median(oursMs) * 1000.0, bench::Median(sdlMs) * 1000.0, 1.0);
    state.counters["ours_ms"] = bench::Median(oursMs);
    state.counters["sdl_ms"] = bench::Median(sdlMs);
    state.counters["far_pixels_pct"] = c.farShare;
    state.counters["mean_diff_pct"] = c.meanDiff;
    state.counters["triangles"] = double(frame.TriangleCount());
    state.counters["texts"] = double(frame.texts().size());
    state.SetLabel(std::to_string(w) + " x " + std::to_string(h) + "; reference SDL software renderer");
}

void BM_FrameVersusSdlRenderer(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    if (!bench::StartRealMatch(state, w, h, false)) return;
    DrawBoth(state, w, h);  // its fonts close before the platform shuts down
    bench::EndRealMatch();
}
BENCHMARK(BM_FrameVersusSdlRenderer)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
