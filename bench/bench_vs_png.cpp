// PNG encoding and decoding of a 540 x 540 territory picture: the game's codec (SDL_image, which
// writes through libpng, plus the surface it wraps the pixels in; reading the game's RGBA pictures
// through libpng into the pixels) next to what a programmer would otherwise pick: libpng's own
// simplified API and stb_image / stb_image_write. Same pixels, same run, calls taking turns.
#include <benchmark/benchmark.h>
#include <png.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <vector>

#include "bench/BenchPictures.h"
#include "bench/BenchSupport.h"
#include "platform/render/ImageCodec.h"
#include "platform/sdl/Platform.h"
#include "platform/sdl/SdlImageCodec.h"

namespace {

constexpr int kSide = 540;

// Uses libpng's simplified API in two calls: with a null buffer the first only works out the
// encoded size, and the second writes into a buffer of that size. A row stride of 0 means tightly
// packed rows.
std::vector<uint8_t> LibpngEncode(const std::vector<Color32>& px) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, px.data(), 0, nullptr);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, px.data(), 0, nullptr)) out.clear();
    out.resize(size);
    return out;
}

std::vector<uint8_t> StbEncode(const std::vector<Color32>& px) {
    std::vector<uint8_t> out;
    // The file arrives through a callback, possibly in pieces, so each call appends to the vector
    // passed as context. The stride is in bytes: 540 pixels of 4 bytes make 2,160.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* o = static_cast<std::vector<uint8_t>*>(ctx);
            o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, kSide, kSide, 4, px.data(), kSide * 4);
    return out;
}

bool LibpngDecode(const std::vector<uint8_t>& png, std::vector<Color32>& px) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return false;
    // Set after the header is read, because that call fills in the file's own format; from here it
    // asks for conversion to RGBA. Width and height are also known only now, so px is sized just
    // before the pixels are written.
    image.format = PNG_FORMAT_RGBA;
    px.resize(size_t(image.width) * image.height);
    return png_image_finish_read(&image, nullptr, px.data(), 0, nullptr) != 0;
}

bool StbDecode(const std::vector<uint8_t>& png, std::vector<Color32>& px) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds; n only receives the file's own channel
    // count. The pixels come in a buffer stb allocates, so they are copied out before it is freed,
    // and the measured time includes that copy.
    stbi_uc* data = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &n, 4);
    if (!data) return false;
    px.assign(reinterpret_cast<Color32*>(data), reinterpret_cast<Color32*>(data) + size_t(w) * size_t(h));
    stbi_image_free(data);
    return true;
}

// Ties the platform to the scope of one benchmark: started before the codec is installed, shut
// down on exit. Declared first in each benchmark, it is destroyed after the other locals.
struct Codec {
    Codec() {
        Platform::Init({true, 64, 64, "png bench"});
        SdlImageCodec::Install();
    }
    ~Codec() { Platform::Shutdown(); }
};

void BM_EncodeVersusLibpng(benchmark::State& state) {
    Codec codec;
    std::vector<Color32> px = bench::TerritoryPicture(kSide, 3);
    std::vector<double> ours, reference, stb;
    size_t oursBytes = 0, refBytes = 0, stbBytes = 0;
    for (auto _ : state) {
        // New vectors on each pass, so every encoder pays for allocating its output. The sizes
        // reported are those of the last pass.
        std::vector<uint8_t> a, b, c;
        ours.push_back(bench::TimeUs([&] { ImageCodec::EncodePNG(kSide, kSide, px.data(), a); }));
        reference.push_back(bench::TimeUs([&] { b = LibpngEncode(px); }));
        stb.push_back(bench::TimeUs([&] { c = StbEncode(px); }));
        oursBytes = a.size();
        refBytes = b.size();
        stbBytes = c.size();
    }
    bench::ReportRow(state, bench::Median(ours), bench::Median(reference), 1.25);
    state.counters["stb_us"] = bench::Median(stb);
    state.counters["ours_bytes"] = double(oursBytes);
    state.counters["libpng_bytes"] = double(refBytes);
    state.counters["stb_bytes"] = double(stbBytes);
    state.SetLabel("540 x 540 RGBA; reference libpng, stb alongside");
}
BENCHMARK(BM_EncodeVersusLibpng)->Iterations(40)->Unit(benchmark::kMicrosecond);

void BM_DecodeVersusLibpng(benchmark::State& state) {
    Codec codec;
    std::vector<Color32> px = bench::TerritoryPicture(kSide, 3);
    std::vector<uint8_t> png;
    // All three decoders read this one file, written once by the game's codec outside the timed
    // loop.
    ImageCodec::EncodePNG(kSide, kSide, px.data(), png);
    std::vector<double> ours, reference, stb;
    for (auto _ : state) {
        std::vector<Color32> a, b, c;
        int w = 0, h = 0;
        ours.push_back(bench::TimeUs([&] { ImageCodec::Decode(png.data(), png.size(), w, h, a); }));
        reference.push_back(bench::TimeUs([&] { LibpngDecode(png, b); }));
        stb.push_back(bench::TimeUs([&] { StbDecode(png, c); }));
        // Compared outside the timed calls. The decoders' return values are dropped, so a failed
        // StbDecode shows up here as an empty vector against a full one.
        if (a != b || a != c) state.SkipWithError("the decoders disagree");
    }
    bench::ReportRow(state, bench::Median(ours), bench::Median(reference), 1.25);
    state.counters["stb_us"] = bench::Median(stb);
    state.SetLabel("540 x 540 RGBA; reference libpng, stb alongside");
}
BENCHMARK(BM_DecodeVersusLibpng)->Iterations(60)->Unit(benchmark::kMicrosecond);

}  // namespace
