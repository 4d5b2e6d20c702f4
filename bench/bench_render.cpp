// Frame cost on the headless software backend.
//
//   BM_RealMatchFrame   the frame of a real match after a minute of play (the game scene, 13 bots
//                       and the human on the pilot): board, zones, trails, models, labels and the
//                       match HUD with its sprite panels, drawn again and again. Its median is the
//                       figure to watch. TURF_BENCH_PNG=DIR saves the frame as DIR/match-WxH.png.
//   BM_MatchFrame       a synthetic scene of the same order: 14 territories (1,000 ear-clipped
//                       triangles each, with their shadow copies), the board, 14 trails, 14 small
//                       lit models, and optionally 40 text panels. Cheaper than the real frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMatch.h"
#include "bench/BenchRealMatch.h"
#include "bench/BenchSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderService.h"
#include "platform/render/ScreenDrawable.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/Platform.h"

namespace {

// A wobbly 1,000-point outline: ear clipping turns it into long thin triangles.
std::vector<Vector2> Outline(Vector2 c, float r, int seed) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 1002; ++i) {
        float a = 2.f * Maths::PI * float(i) / 1002.f;
        float k = r * (1.f + 0.18f * std::sin(a * 3.f + float(seed)) +
                       0.07f * std::sin(a * 11.f + float(seed) * 2.f));
        pts.push_back({c.x + k * std::cos(a), c.y + k * std::sin(a)});
    }
    return pts;
}

std::shared_ptr<Mesh> FlatMesh(const std::vector<Vector2>& outline) {
    auto m = std::make_shared<Mesh>();
    std::vector<Vector3> v;
    for (Vector2 p : outline) v.push_back(p);
    m->SetVertices(v);
    m->SetTriangles(Primitives::Triangulate(outline));
    m->RecalculateBounds();
    return m;
}

MeshRenderer* AddMesh(const std::string& name, std::shared_ptr<Mesh> mesh, Color color, int queue,
                      Vector3 pos) {
    SceneObject* o = Engine::CreateObject(name);
    o->transform()->SetPosition(pos);
    o->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* r = o->AddComponent<MeshRenderer>();
    auto mat = std::make_shared<Material>(Shader::UnlitColor);
    mat->SetRenderQueue(queue);
    r->SetMaterial(mat);
    MaterialPropertyBlock b;
    b.SetColor("_Color", color);
    r->SetPropertyBlock(b);
    return r;
}

// Stand-in for the match HUD: panels with a line of text each.
class HudStandIn : public ScreenDrawable {
public:
    void Draw(DrawList& list, const RenderView& view) override {
        for (int i = 0; i < 40; ++i) {
            float x = 10.f + float(i % 4) * float(view.targetWidth) / 4.f, y = 10.f + float(i / 4) * 30.f;
            list.AddRect({x, y, float(view.targetWidth) / 4.f - 20.f, 24.f}, Color(0.f, 0.f, 0.f, 0.35f),
                         this);
            list.AddText(
                {"Player " + std::to_string(i) + " 12.34%", 16, {255, 255, 255, 255}, {x + 4.f, y + 2.f}},
                this);
        }
    }
};

bool BuildMatch(int width, int height, bool hud, bool window = false) {
    Engine::Reset();
    if (!Platform::Init({!window, width, height, "bench"})) return false;
    SceneObject* camObj = Engine::CreateObject("Camera");
    camObj->tag = "MainCamera";
    camObj->transform()->SetPosition({0.f, 0.f, -50.f});
    camObj->transform()->SetRotation(Quaternion::Euler(-12.f, 0.f, 0.f));
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 20.f;
    cam->backgroundColor = Color::FromBytes(255, 251, 219);

    std::vector<Vector2> board;
    for (int i = 0; i < 667; ++i) {
        float a = 2.f * Maths::PI * float(i + 1) / 667.f;
        board.push_back({100.f * std::cos(a), 100.f * std::sin(a)});
    }
    auto boardMesh = FlatMesh(board);
    AddMesh("board", boardMesh, Color::FromBytes(240, 240, 230), 2000, {0.f, 0.f, 0.f});
    AddMesh("board shadow", boardMesh, Color::FromBytes(190, 190, 180), 1999, {0.f, 0.f, 0.8f});

    for (int i = 0; i < 14; ++i) {
        Vector2 c{-8.f + float(i % 4) * 5.3f, -15.f + float(i / 4) * 9.5f};
        auto mesh = FlatMesh(Outline(c, 3.2f, i));
        Color col = Color::HSVToRGB(float(i) / 14.f, 0.55f, 0.95f);
        AddMesh("zone", mesh, col, 3002, {0.f, 0.f, 0.f});
        AddMesh("shadow", mesh, col * 0.7f, 3001, {0.f, 0.f, 1.f});

        auto* trail = Engine::CreateObject("trail")->AddComponent<LineRenderer>();
        std::vector<Vector3> pts;
        for (int k = 0; k < 60; ++k)
            pts.push_back({c.x + 3.5f + float(k) * 0.12f, c.y + 2.f * std::sin(float(k) * 0.2f), 0.5f});
        trail->SetPositions(pts);
        trail->startWidth = trail->endWidth = 0.9f;
        trail->startColor = trail->endColor = col.WithAlpha(0.5f);
        trail->SetMaterial(std::make_shared<Material>(Shader::UnlitColor));
        trail->material()->SetRenderQueue(3000);

        SceneObject* model = Primitives::CreateObject(PrimitiveType::Cube, "model", col);
        model->transform()->SetPosition({c.x, c.y, -0.5f});
        model->transform()->SetRotation(Quaternion::Euler(0.f, 0.f, float(i) * 20.f));
        model->GetComponent<MeshRenderer>()->material()->SetRenderQueue(3100);
    }
    if (hud) Engine::CreateObject("hud")->AddComponent<HudStandIn>();
    Engine::Step(1.f / 60.f);
    return true;
}

void BM_MatchFrame(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    BuildMatch(w, h, state.range(2) != 0);
    for (auto _ : state) Engine::Step(1.f / 60.f);
    state.counters["triangles"] = double(Engine::Service<RenderService>().lastFrame().TriangleCount());
    Engine::Reset();
    Platform::Shutdown();
}

// The same frame through the window's renderer (SDL_RenderGeometry for every triangle); needs a
// display, e.g. under xvfb-run.
void BM_MatchFrameWindow(benchmark::State& state) {
    if (!Platform::HasDisplay() ||
        !BuildMatch(int(state.range(0)), int(state.range(1)), state.range(2) != 0, true)) {
        state.SkipWithError("no display for a window");
        return;
    }
    for (auto _ : state) {
        Platform::PumpEvents();
        Engine::Step(1.f / 60.f);
    }
    Engine::Reset();
    Platform::Shutdown();
}

// Only the draw-list building (culling, sorting, projection), without drawing pixels.
void BM_BuildDrawList(benchmark::State& state) {
    BuildMatch(540, 960, false);
    for (auto _ : state) benchmark::DoNotOptimize(Engine::Service<RenderService>().BuildFrame(540, 960));
    Engine::Reset();
    Platform::Shutdown();
}

// One seeded match, a minute in, its frame drawn (built and presented) over and over.
void BM_RealMatchFrame(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    if (!bench::StartRealMatch(state, w, h, true)) return;
    RenderService& render = Engine::Service<RenderService>();
    render.RenderStep();
    if (const char* dir = std::getenv("TURF_BENCH_PNG"))
        Platform::SavePng(std::string(dir) + "/match-" + std::to_string(w) + "x" + std::to_string(h) +
                          ".png");
    std::vector<double> ms;
    for (auto _ : state) ms.push_back(bench::TimeUs([&] { render.RenderStep(); }) / 1000.0);
    const DrawList& frame = render.lastFrame();
    state.counters["triangles"] = double(frame.TriangleCount());
    state.counters["commands"] = double(frame.commands().size());
    state.counters["texts"] = double(frame.texts().size());
    state.counters["median_ms"] = bench::Median(ms);
    if (w == 540) bench::ReportFigure(state, bench::Median(ms), 4.0, false);
    bench::EndRealMatch();
}

// The same frame's draw list alone (scene, canvases, HUD), without drawing pixels.
void BM_RealMatchDrawList(benchmark::State& state) {
    if (!bench::StartRealMatch(state, 540, 960, false)) return;
    RenderService& render = Engine::Service<RenderService>();
    std::vector<double> us;
    for (auto _ : state)
        us.push_back(bench::TimeUs([&] { benchmark::DoNotOptimize(render.BuildFrame(540, 960)); }));
    state.counters["median_us"] = bench::Median(us);
    bench::EndRealMatch();
}

}  // namespace

BENCHMARK(BM_RealMatchFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_MatchFrame)
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchFrameWindow)->Args({540, 960, 1})->Args({1080, 1920, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealMatchDrawList)->Unit(benchmark::kMicrosecond);
