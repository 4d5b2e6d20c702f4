// The HUD's texts of the recorded real-match frame (ranking rows, the score, the names over the
// players) drawn each frame through our text layout and line cache, next to what a programmer
// would otherwise write with SDL_ttf directly, into a surface of the same size:
//   cached    a texture per (size, text), made by TTF_RenderUTF8_Blended the first time it is
//             needed and drawn tinted by SDL's software renderer (SDL_RenderCopyF) — the reference;
//   per frame every line rendered to a surface in its colour and blitted, each frame.
// Arg 2 set, the reference is the cached way with every run of copies of one line in one colour
// (outlines and shadows: ours merges them) drawn once, as a font outline of SDL_ttf's would be.
// Ours starts from the Text components (their layouts, effects and lines) and ends with the
// pixels; the references start from the lines our layout gave, positions and all. Arg 1 set: every
// percentage in the HUD changes every frame, as while zones grow, so no side can reuse those lines.
// TURF_BENCH_PNG=DIR saves our picture and the cached way's there (BMP).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchRealMatch.h"
#include "bench/BenchSupport.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/SdlDrawer.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawContext.h"

namespace {

constexpr uint32_t kBackground = 0xFF3C5A78u;

struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Target(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~Target() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    void Clear() { SDL_FillRect(surface, nullptr, kBackground); }
};

// A texture per line, as a programmer keeps them: keyed by size and text, dropped after a second
// unused.
class CachedTtf {
public:
    CachedTtf(SdlFonts& fonts, SDL_Renderer* renderer) : _fonts(fonts), _renderer(renderer) {}
    ~CachedTtf() {
        for (auto& [k, e] : _lines) SDL_DestroyTexture(e.texture);
    }
    void Draw(const std::vector<TextRun>& runs) {
        ++_frame;
        for (const TextRun& run : runs) {
            std::string key = std::to_string(run.pixelSize) + '\x1f' + run.text;
            auto it = _lines.find(key);
            if (it == _lines.end()) {
                Entry e;
                if (TTF_Font* f = _fonts.Face(run.pixelSize))
                    if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, run.text.c_str(), {255, 255, 255, 255})) {
                        e.texture = SDL_CreateTextureFromSurface(_renderer, s);
                        e.w = s->w;
                        e.h = s->h;
                        SDL_FreeSurface(s);
                        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                    }
                it = _lines.emplace(std::move(key), e).first;
            }
            Entry& e = it->second;
            e.lastUsed = _frame;
            if (!e.texture) continue;
            SDL_SetTextureColorMod(e.texture, run.color.r, run.color.g, run.color.b);
            SDL_SetTextureAlphaMod(e.texture, run.color.a);
            SDL_FRect dst{run.position.x, run.position.y, float(e.w) * run.scale, float(e.h) * run.scale};
            if (run.rotation != 0.f) {
                SDL_FPoint pivot{0.f, 0.f};
                SDL_RenderCopyExF(_renderer, e.texture, nullptr, &dst, -double(run.rotation), &pivot,
                                  SDL_FLIP_NONE);
            } else {
                SDL_RenderCopyF(_renderer, e.texture, nullptr, &dst);
            }
        }
        SDL_RenderFlush(_renderer);
        for (auto it = _lines.begin(); it != _lines.end();)
            if (_frame - it->second.lastUsed > 60) {
                SDL_DestroyTexture(it->second.texture);
                it = _lines.erase(it);
            } else {
                ++it;
            }
    }
    size_t size() const { return _lines.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    SdlFonts& _fonts;
    SDL_Renderer* _renderer;
    uint64_t _frame = 0;
    std::unordered_map<std::string, Entry> _lines;
};

// Every line rendered in its colour and blitted, every frame (turned lines drawn upright).
void PerFrameTtf(SdlFonts& fonts, SDL_Surface* target, const std::vector<TextRun>& runs) {
    for (const TextRun& run : runs) {
        TTF_Font* f = fonts.Face(run.pixelSize);
        if (!f) continue;
        SDL_Surface* s =
            TTF_RenderUTF8_Blended(f, run.text.c_str(), {run.color.r, run.color.g, run.color.b, 255});
        if (!s) continue;
        SDL_SetSurfaceAlphaMod(s, run.color.a);
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_Rect dst{int(run.position.x), int(run.position.y), int(float(s->w) * run.scale),
                     int(float(s->h) * run.scale)};
        if (run.scale == 1.f)
            SDL_BlitSurface(s, nullptr, target, &dst);
        else
            SDL_BlitScaled(s, nullptr, target, &dst);
        SDL_FreeSurface(s);
    }
}

// The texts a frame draws: every active text on an active canvas.
std::vector<Text*> FrameTexts() {
    std::vector<Text*> out;
    for (Text* t : Engine::FindObjectsOfType<Text>())
        if (t->isActiveAndEnabled() && !t->text.empty() && t->canvas() && t->canvas()->isActiveAndEnabled())
            out.push_back(t);
    return out;
}

// Our side's work for a frame: each text laid out (cached while it is unchanged) and its lines,
// effects included, appended as a canvas does.
void LayOut(const std::vector<Text*>& texts, DrawList& list, int w, int h) {
    list.Reset(w, h);
    RenderView view;
    view.pixelRect = {0, 0, w, h};
    view.targetWidth = w;
    view.targetHeight = h;
    for (Text* t : texts) {
        UiDrawContext ctx(list, view, t->canvas());
        ctx.SetElement(t->canvas()->LocalToScreen(t->transform()), 1.f);
        t->Draw(ctx);
    }
}

// Arg 1: a new percentage in every text that shows one.
void Tick(const std::vector<Text*>& texts, const std::vector<std::string>& original, int frame) {
    char buf[32];
    for (size_t i = 0; i < texts.size(); ++i) {
        size_t pct = original[i].find('%');
        if (pct == std::string::npos) continue;
        size_t start = pct;
        while (start > 0 && (std::isdigit(static_cast<unsigned char>(original[i][start - 1])) ||
                             original[i][start - 1] == '.'))
            --start;
        std::snprintf(buf, sizeof buf, "%.2f", double((frame * 7 + int(i) * 131) % 10000) / 100.0);
        texts[i]->text = original[i].substr(0, start) + buf + original[i].substr(pct);
    }
}

// The runs with each streak of like copies (same text, size, colour, scale) cut to its first.
std::vector<TextRun> OneCopyEach(const std::vector<TextRun>& runs) {
    std::vector<TextRun> out;
    for (const TextRun& r : runs) {
        if (!out.empty()) {
            const TextRun& p = out.back();
            if (p.text == r.text && p.pixelSize == r.pixelSize && p.color == r.color && p.scale == r.scale)
                continue;
        }
        out.push_back(r);
    }
    return out;
}

double Closeness(SDL_Surface* a, SDL_Surface* b) {
    size_t far = 0, n = size_t(a->w) * size_t(a->h);
    for (int y = 0; y < a->h; ++y) {
        auto* ra = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(a->pixels) + y * a->pitch);
        auto* rb = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            int worst = 0;
            for (int s = 0; s < 24; s += 8)
                worst = std::max(worst, std::abs(int((ra[x] >> s) & 0xFF) - int((rb[x] >> s) & 0xFF)));
            far += worst > 25;
        }
    }
    return 100.0 * double(far) / double(n);
}

void DrawTexts(benchmark::State& state, int w, int h, bool ticking, bool oneCopyReference) {
    std::vector<Text*> texts = FrameTexts();
    std::vector<std::string> original;
    for (Text* t : texts) original.push_back(t->text);
    SdlFonts fonts;
    Target oursTarget(w, h), cachedTarget(w, h), perFrameTarget(w, h);
    if (!oursTarget.renderer || !cachedTarget.renderer || !perFrameTarget.surface) {
        state.SkipWithError("no software surface");
        return;
    }
    SdlDrawer drawer(oursTarget.renderer, &fonts, oursTarget.surface);
    CachedTtf cached(fonts, cachedTarget.renderer), oneCopy(fonts, cachedTarget.renderer);
    DrawList list;
    std::vector<TextRun> runs;
    double layoutUs = 0.0;
    auto oursFrame = [&] {
        layoutUs = bench::TimeUs([&] { LayOut(texts, list, w, h); });
        drawer.Draw(list);
        drawer.EndFrame({});
    };
    // Warm both caches with the steady frame.
    LayOut(texts, list, w, h);
    runs = list.texts();
    oursFrame();
    cached.Draw(runs);
    oneCopy.Draw(OneCopyEach(runs));
    std::vector<double> ours, oursLayout, ref, refOneCopy, perFrame;
    std::vector<TextRun> fewer;
    int frame = 0;
    for (auto _ : state) {
        if (ticking) Tick(texts, original, ++frame);
        oursTarget.Clear();
        cachedTarget.Clear();
        perFrameTarget.Clear();
        ours.push_back(bench::TimeUs(oursFrame));
        oursLayout.push_back(layoutUs);
        runs = list.texts();  // the lines our layout gave, for the references
        ref.push_back(bench::TimeUs([&] { cached.Draw(runs); }));
        perFrame.push_back(bench::TimeUs([&] { PerFrameTtf(fonts, perFrameTarget.surface, runs); }));
        fewer = OneCopyEach(runs);
        refOneCopy.push_back(bench::TimeUs([&] { oneCopy.Draw(fewer); }));
    }
    // The last frame again into a clean target, for the picture comparison.
    cachedTarget.Clear();
    cached.Draw(runs);
    bench::ReportRow(state, bench::Median(ours), bench::Median(oneCopyReference ? refOneCopy : ref), 1.0);
    state.counters["reference_every_copy_us"] = bench::Median(ref);
    state.counters["per_frame_ttf_us"] = bench::Median(perFrame);
    state.counters["ours_layout_us"] = bench::Median(oursLayout);
    state.counters["reference_one_copy_us"] = bench::Median(refOneCopy);
    state.counters["one_copy_lines"] = double(fewer.size());
    state.counters["texts"] = double(texts.size());
    state.counters["lines"] = double(runs.size());
    state.counters["far_pixels_pct"] = Closeness(oursTarget.surface, cachedTarget.surface);
    if (const char* dir = std::getenv("TURF_BENCH_PNG")) {
        SDL_SaveBMP(oursTarget.surface, (std::string(dir) + "/hud-text-ours.bmp").c_str());
        SDL_SaveBMP(cachedTarget.surface, (std::string(dir) + "/hud-text-reference.bmp").c_str());
    }
    state.SetLabel(std::string(ticking ? "percentages changing every frame" : "steady frame") +
                   "; reference a texture per line with SDL_ttf" +
                   (oneCopyReference ? ", each run of outline copies drawn once" : ", every copy drawn"));
    for (size_t i = 0; i < texts.size(); ++i) texts[i]->text = original[i];
}

void BM_HudTextVersusSdlTtf(benchmark::State& state) {
    const int w = 540, h = 960;
    if (!bench::StartRealMatch(state, w, h, false)) return;
    // Its fonts close before the platform shuts down.
    DrawTexts(state, w, h, state.range(0) != 0, state.range(1) != 0);
    bench::EndRealMatch();
}
// Args: percentages changing or not; the reference drawing every copy of an outlined line, or
// each run of copies once.
BENCHMARK(BM_HudTextVersusSdlTtf)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
