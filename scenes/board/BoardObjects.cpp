#include "scenes/board/BoardObjects.h"

#include <memory>
#include <vector>

#include "arena/Background.h"
#include "arena/Playground.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "scenes/zone/ZoneTemplate.h"

namespace {

constexpr int kRimLayer = 11;  // bots keep their aim away from it

// The backdrop: a quad whose vertices run top-left, bottom-left, top-right, bottom-right, so the
// four gradient colours go from cream at the top to mint at the bottom.
// Sized to just fill the view at the game's zoom (the camera scales it with its size), so the
// whole gradient shows.
std::shared_ptr<Mesh> BackdropQuad(float width, float height) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "backdrop";
    float w = width * 0.5f, h = height * 0.5f;
    mesh->SetVertices({{-w, h, 0.f}, {-w, -h, 0.f}, {w, h, 0.f}, {w, -h, 0.f}});
    mesh->SetUVs({{0.f, 1.f}, {0.f, 0.f}, {1.f, 1.f}, {1.f, 0.f}});
    mesh->SetTriangles({0, 2, 1, 2, 3, 1});
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

void BuildBoardObjects(SceneObject* board, SceneObject* background) {
    RegisterZoneTemplate();

    if (board) {
        board->tag = "DeathCollider";
        board->layer = kRimLayer;
        board->AddComponent<MeshFilter>();
        auto* renderer = board->AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>(Shader::UnlitColor);
        material->name = "Board";
        renderer->SetMaterial(material);
        // First of its queue, so the zone shadows sharing it paint over the board.
        renderer->sortingOrder = -1;
        auto* rim = board->AddComponent<PolygonCollider2D>();
        rim->isTrigger = true;
        SceneObject* helper = Engine::CreateObject("DeathCollider", board->transform());
        Playground* playground = board->GetComponent<Playground>();
        if (!playground) playground = board->AddComponent<Playground>();
        playground->DeathCollider = helper->transform();
        playground->Color = Color::FromBytes(255, 255, 255);
        playground->ShadowColor = Color::FromBytes(128, 206, 184);
    }

    if (background) {
        background->AddComponent<MeshFilter>()->SetMesh(BackdropQuad(18.f, 10.f));
        auto* renderer = background->AddComponent<MeshRenderer>();
        // The gradient shader's three tints start white: the vertex colours make the look, and
        // the debug panel's backdrop colours tint it from there.
        auto material = std::make_shared<Material>(Shader::UnlitGradient);
        material->name = "Backdrop";
        for (const char* key : {"_ColorTop", "_ColorMid", "_ColorBot"})
            material->SetColor(key, Color::white());
        material->SetRenderQueue(1000);
        renderer->SetMaterial(material);
        renderer->smoothEdges = false;
        background->AddComponent<::Background>();
        // The backdrop fills the view wherever the camera goes and scales with its zoom.
        if (Camera* cam = Camera::main()) background->transform()->SetParent(cam->transform(), true);
    }
}
