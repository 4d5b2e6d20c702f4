/*
 * Gives each render test a freshly reset engine with a 200 x 300 software-rendered frame, and
 * shuts the platform down afterwards. A test builds its scene with MakeCamera and MakeRect, calls
 * RenderFrame to step the engine once, and compares the pixels it gets back using Near. The
 * helpers add to the one global Engine, so scenes are kept apart by the resets before and after
 * each test.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Color32.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderService.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/Platform.h"

// A headless engine with the software backend, a frame size and helpers to build scenes.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // If this fails, GoogleTest skips the test body but still runs TearDown.
        ASSERT_TRUE(Platform::Init({true, 200, 300, "test"}));
    }
    void TearDown() override {
        Engine::Reset();
        Platform::Shutdown();
    }

    static Camera* MakeCamera(float size, Vector3 position = {0.f, 0.f, -10.f},
                              Color background = Color::black()) {
        SceneObject* o = Engine::CreateObject("Camera");
        o->tag = "MainCamera";
        o->transform()->SetPosition(position);
        auto* cam = o->AddComponent<Camera>();
        cam->orthographicSize = size;
        cam->backgroundColor = background;
        return cam;
    }

    // An axis-aligned rectangle mesh from (x0, y0) to (x1, y1) at depth z, in one colour.
    static MeshRenderer* MakeRect(const std::string& name, float x0, float y0, float x1, float y1, float z,
                                  Color color, int queue = -1) {
        SceneObject* o = Engine::CreateObject(name);
        auto* f = o->AddComponent<MeshFilter>();
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{x0, y0, 0.f}, {x0, y1, 0.f}, {x1, y1, 0.f}, {x1, y0, 0.f}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        f->SetMesh(mesh);
        // Depth comes from the object's position, as the vertices all have z = 0.
        o->transform()->SetPosition({0.f, 0.f, z});
        auto* r = o->AddComponent<MeshRenderer>();
        auto mat = std::make_shared<Material>(Shader::UnlitColor);
        mat->SetColorMain(color);
        // A negative queue leaves the material's own queue in place.
        if (queue >= 0) mat->SetRenderQueue(queue);
        r->SetMaterial(mat);
        return r;
    }

    // Steps one frame and reads what the backend shows; (x, y) from the top-left.
    struct Frame {
        std::vector<Color32> pixels;
        int width = 0, height = 0;
        // Nothing is bounds-checked: x and y must lie within the frame, and an empty Frame has no
        // valid index, so check the size first.
        Color32 At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    };
    static Frame RenderFrame();
    // Compares red, green and blue only; a difference in alpha goes unnoticed.
    static bool Near(Color32 a, Color32 b, int tolerance = 3) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    static std::string OutDir() {
        const char* d = std::getenv("TURF_TEST_PNG_DIR");
        return d ? d : "/tmp";
    }
};

// The casts make the channels print as numbers, where 8-bit values would come out as characters.
inline std::ostream& operator<<(std::ostream& os, const Color32& c) {
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
