/*
 * Draws a still picture out of flat unlit shapes and registers it as the "icon" scene. Outlines
 * are computed as lists of points, turned into meshes without depth and stacked by render queue:
 * the tile at 1000, then each territory straight after its shadow, then the trail, and the head on
 * top at 2005. Depth follows the same idea, with smaller z nearer the camera. The head takes its
 * place from the last trail point, so the trail has to be computed first.
 */
#include "scenes/icon/IconScene.h"

#include <cmath>
#include <memory>
#include <vector>

#include "core/types/Maths.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Scene.h"

namespace {

// Makes a new material on each call, because colour and queue differ from shape to shape.
std::shared_ptr<Material> Flat(Color c, int queue) {
    auto m = std::make_shared<Material>(Shader::UnlitColor);
    m->SetColorMain(c);
    m->SetRenderQueue(queue);
    return m;
}

void Shape(const char* name, const std::vector<Vector2>& outline, Color c, float z, int queue) {
    SceneObject* o = Engine::CreateObject(name);
    o->transform()->SetPosition({0.f, 0.f, z});
    o->AddComponent<MeshFilter>()->SetMesh(Primitives::Extrude(outline, 0.f, 0.f));
    o->AddComponent<MeshRenderer>()->SetMaterial(Flat(c, queue));
}

// A wobbly round outline, like a territory after a few captures.
std::vector<Vector2> Blob(Vector2 centre, float radius, float phase) {
    std::vector<Vector2> out;
    for (int i = 0; i < 64; ++i) {
        float a = float(i) / 64.f * 2.f * Maths::PI;
        // The radius stays within 0.82 and 1.18 times the given one. With radius 2.2 and phase 0,
        // the point at angle 0 lies about 2.31 from the centre. The phase turns only the
        // three-lobed wave, which is enough to make two blobs look different.
        float r = radius * (1.f + 0.12f * std::sin(3.f * a + phase) + 0.06f * std::cos(5.f * a + 0.6f));
        out.push_back(centre + Vector2(std::cos(a), std::sin(a)) * r);
    }
    return out;
}

// Works on its own copy of the points, so the caller can still draw the unshifted outline over its
// shadow.
std::vector<Vector2> Offset(std::vector<Vector2> pts, Vector2 by) {
    for (Vector2& p : pts) p = p + by;
    return pts;
}

// A square with rounded corners: the tile the icon sits on.
std::vector<Vector2> Tile(float half, float radius) {
    std::vector<Vector2> out;
    // Centres of the corner arcs, counter-clockwise from the top right; the order must match the
    // quarter turns in the loop below.
    const Vector2 corners[] = {{half - radius, half - radius},
                               {-(half - radius), half - radius},
                               {-(half - radius), -(half - radius)},
                               {half - radius, -(half - radius)}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= 8; ++i) {
            // Corner c sweeps from c to c + 1 quarter turns in nine points, and the gap to the
            // next corner's first point forms the straight side. With half 4.9 and radius 1.2 the
            // first point is (4.9, 3.7).
            float a = (float(c) + float(i) / 8.f) * 0.5f * Maths::PI;
            out.push_back(corners[c] + Vector2(std::cos(a), std::sin(a)) * radius);
        }
    return out;
}

void BuildIconScene() {
    SceneObject* camObj = Engine::CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform()->SetPosition({0.f, 0.f, -50.f});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 5.f;
    // Zero alpha leaves the area outside the tile's rounded corners transparent.
    cam->backgroundColor = Color(0.f, 0.f, 0.f, 0.f);

    // The camera shows 5 units each way from the centre in a square window, so a half size of 4.9
    // leaves a 0.1 margin.
    Shape("Tile", Tile(4.9f, 1.2f), Color::FromBytes(250, 244, 228), 10.f, 1000);

    const Color blue = Color::FromBytes(61, 156, 255), blueShadow = Color::FromBytes(36, 104, 190);
    const Color orange = Color::FromBytes(255, 122, 69), orangeShadow = Color::FromBytes(201, 84, 42);
    auto rival = Blob({1.9f, 1.9f}, 1.7f, 1.1f);
    Shape("Rival Shadow", Offset(rival, {0.f, -0.3f}), blueShadow, 2.f, 2000);
    Shape("Rival", rival, blue, 1.f, 2001);
    auto own = Blob({-1.5f, -1.5f}, 2.2f, 0.f);
    Shape("Territory Shadow", Offset(own, {0.f, -0.35f}), orangeShadow, 2.f, 2002);
    Shape("Territory", own, orange, 1.f, 2003);

    // A trail leaving the territory and curling back towards it.
    std::vector<Vector3> pts;
    for (int i = 0; i <= 48; ++i) {
        // Runs counter-clockwise from -27 to 207 degrees, over the top of the ellipse. The last
        // point is about (-1.98, -1.76), within the player's own territory.
        float a = -0.15f * Maths::PI + float(i) / 48.f * 1.3f * Maths::PI;
        pts.push_back({-0.2f + 2.0f * std::cos(a), -0.9f + 1.9f * std::sin(a), -0.5f});
    }
    auto* trail = Engine::CreateObject("Trail")->AddComponent<LineRenderer>();
    trail->SetPositions(pts);
    trail->startWidth = trail->endWidth = 0.45f;
    trail->numCapVertices = 6;
    trail->startColor = trail->endColor = Color::FromBytes(255, 170, 125);
    trail->SetMaterial(Flat(Color::white(), 2004));

    // The player's head at the trail's end.
    SceneObject* head = Engine::CreateObject("Head");
    head->transform()->SetPosition({pts.back().x, pts.back().y, -1.f});
    std::vector<Vector2> disc;
    for (int i = 0; i < 32; ++i) {
        float a = float(i) / 32.f * 2.f * Maths::PI;
        disc.push_back(Vector2(std::cos(a), std::sin(a)) * 0.55f);
    }
    head->AddComponent<MeshFilter>()->SetMesh(Primitives::Extrude(disc, 0.f, 0.f));
    head->AddComponent<MeshRenderer>()->SetMaterial(Flat(Color::white(), 2005));
}

}  // namespace

void RegisterIconScene() {
    Engine::RegisterScene("icon", BuildIconScene);
}
