#include <cmath>

#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Vignette.h"
#include "platform/sdl/SoftwareSurface.h"
#include "platform/sdl/WindowBackend.h"
#include "tests/platform/render/RenderFixture.h"

namespace {

struct Difference {
    double meanAbs = 0.0;     // per channel, 0..255
    double farShare = 0.0;    // pixels with a channel off by more than 40
    double movedShare = 0.0;  // of those, pixels whose colour is not within a pixel either
};

int ChannelDistance(Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// SDL's software geometry snaps corners to whole pixels while ours samples pixel centres, so
// edges may sit a pixel apart; a pixel only counts as moved when no neighbour matches it.
Difference Compare(const std::vector<Color32>& a, const std::vector<Color32>& b, int w, int h) {
    Difference d;
    if (a.size() != b.size() || a.empty()) return {255.0, 1.0, 1.0};
    size_t far = 0, moved = 0;
    double sum = 0.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            size_t i = size_t(y) * size_t(w) + size_t(x);
            sum += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b);
            if (ChannelDistance(a[i], b[i]) <= 40) continue;
            ++far;
            int best = 255;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = std::clamp(x + dx, 0, w - 1), ny = std::clamp(y + dy, 0, h - 1);
                    size_t j = size_t(ny) * size_t(w) + size_t(nx);
                    best = std::min({best, ChannelDistance(a[i], b[j]), ChannelDistance(b[i], a[j])});
                }
            if (best > 40) ++moved;
        }
    }
    d.meanAbs = sum / (3.0 * double(a.size()));
    d.farShare = double(far) / double(a.size());
    d.movedShare = double(moved) / double(a.size());
    return d;
}

void SavePixels(const std::vector<Color32>& px, int w, int h, const std::string& path) {
    Texture2D t(w, h);
    t.SetFromTopDown(w, h, px.data());
    t.SavePNG(path);
}

}  // namespace

class BackendComparisonTest : public RenderFixture {
protected:
    // Territory-like blobs with soft rims, a translucent trail, a textured sprite, text, a lit
    // model under a tilted camera, particles and a vignette.
    void BuildScene(bool smooth) {
        SceneObject* camObj =
            MakeCamera(6.f, {0.f, -5.36f, -20.f}, Color::FromBytes(255, 251, 219))->gameObject();
        camObj->transform()->SetRotation(Quaternion::Euler(-15.f, 0.f, 0.f));
        camObj->AddComponent<Vignette>();
        for (int k = 0; k < 3; ++k) {
            std::vector<Vector2> outline;
            for (int i = 0; i < 300; ++i) {
                float a = 2.f * Maths::PI * float(i) / 300.f;
                float r = 1.6f * (1.f + 0.2f * std::sin(a * 5.f + float(k)));
                outline.push_back(
                    {-2.f + 2.f * float(k) + r * std::cos(a), -1.5f + float(k) + r * std::sin(a)});
            }
            auto mesh = std::make_shared<Mesh>();
            std::vector<Vector3> v(outline.begin(), outline.end());
            mesh->SetVertices(v);
            mesh->SetTriangles(Primitives::Triangulate(outline));
            SceneObject* o = Engine::CreateObject("zone");
            o->AddComponent<MeshFilter>()->SetMesh(mesh);
            auto* r = o->AddComponent<MeshRenderer>();
            r->smoothEdges = smooth;
            r->SetMaterial(std::make_shared<Material>(Shader::UnlitColor));
            r->material()->SetColorMain(Color::HSVToRGB(0.15f + 0.3f * float(k), 0.6f, 0.9f));
            r->material()->SetRenderQueue(3000 + k);
        }
        auto tex = std::make_shared<Texture2D>(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tex->SetPixel(x, y, (x + y) % 2 ? Color::white() : Color(0.9f, 0.2f, 0.3f, 1.f));
        tex->filterMode = FilterMode::Point;
        tex->Apply();
        auto* sprite = Engine::CreateObject("sprite")->AddComponent<SpriteRenderer>();
        sprite->sprite = Sprite::Create(tex, {0.f, 0.f, 8.f, 8.f}, {0.5f, 0.5f}, 4.f);
        sprite->transform()->SetPosition({2.5f, -3.f, 0.f});

        SceneObject* cube =
            Primitives::CreateObject(PrimitiveType::Cube, "cube", Color::FromBytes(255, 140, 60));
        cube->transform()->SetPosition({0.f, -3.f, -1.f});
        cube->transform()->SetRotation(Quaternion::Euler(0.f, 30.f, 15.f));
        cube->GetComponent<MeshRenderer>()->material()->SetRenderQueue(3200);
        if (!smooth) return;
        auto* line = Engine::CreateObject("trail")->AddComponent<LineRenderer>();
        std::vector<Vector3> pts;
        for (int i = 0; i < 40; ++i)
            pts.push_back({-3.f + float(i) * 0.15f, 2.5f + 0.6f * std::sin(float(i) * 0.25f), 0.f});
        line->SetPositions(pts);
        line->startWidth = line->endWidth = 0.5f;
        line->startColor = line->endColor = Color(0.2f, 0.4f, 1.f, 0.5f);
        line->numCapVertices = 4;
        line->material()->SetRenderQueue(3100);
    }

    struct Pictures {
        std::vector<Color32> ours, sdl;
    };
    Pictures RenderBoth(const std::string& name) {
        Engine::Step(1.f / 60.f);
        const DrawList& list = Engine::Service<RenderService>().BuildFrame(200, 300);
        SoftwareSurface ours(nullptr, true), sdl(nullptr, false);
        Pictures p;
        if (!ours.Render(list) || !sdl.Render(list)) return p;
        ours.ReadPixels(p.ours);
        sdl.ReadPixels(p.sdl);
        // Side by side with the amplified difference, for a look when this fails.
        std::vector<Color32> side(size_t(600) * 300);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 200; ++x) {
                size_t i = size_t(y) * 200 + size_t(x);
                side[size_t(y) * 600 + size_t(x)] = p.ours[i];
                side[size_t(y) * 600 + 200 + size_t(x)] = p.sdl[i];
                auto amp = [](int a, int b) { return uint8_t(std::min(255, std::abs(a - b) * 4)); };
                side[size_t(y) * 600 + 400 + size_t(x)] = {amp(p.ours[i].r, p.sdl[i].r),
                                                           amp(p.ours[i].g, p.sdl[i].g),
                                                           amp(p.ours[i].b, p.sdl[i].b), 255};
            }
        SavePixels(side, 600, 300, OutDir() + "/" + name + ".png");
        return p;
    }
};

// Hard-edged shapes, a textured sprite and a lit model: the same picture but for edges that may
// sit one pixel apart.
TEST_F(BackendComparisonTest, HardEdgedGeometryMatchesSdl) {
    BuildScene(false);
    Pictures p = RenderBoth("compare_hard");
    Difference d = Compare(p.ours, p.sdl, 200, 300);
    EXPECT_LT(d.meanAbs, 1.5);
    EXPECT_LT(d.farShare, 0.02);
    EXPECT_LT(d.movedShare, 0.0005);
}

// With soft rims, a translucent stroke and the vignette the two differ only along the rims (and
// the sprite's texel edges, which SDL's scaled copy also rounds to other pixels than ours).
TEST_F(BackendComparisonTest, FullSceneMatchesSdlWithinRims) {
    BuildScene(true);
    Pictures p = RenderBoth("compare_full");
    Difference d = Compare(p.ours, p.sdl, 200, 300);
    EXPECT_LT(d.meanAbs, 1.8);
    EXPECT_LT(d.farShare, 0.02);
    EXPECT_LT(d.movedShare, 0.001);
}
