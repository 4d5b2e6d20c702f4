#include "scenes/zone/ZoneTemplate.h"

#include <cmath>
#include <vector>

#include "core/types/Maths.h"
#include "modes/ZoneMulti.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "territory/Zone.h"

namespace {

std::shared_ptr<Material> FlatMaterial(const char* name) {
    auto m = std::make_shared<Material>(Shader::UnlitColor);
    m->name = name;
    return m;
}

// A child with its own mesh filter and an unlit renderer.
MeshFilter* AddMeshChild(Transform* parent, const char* name, const char* materialName) {
    SceneObject* child = Engine::CreateObject(name, parent);
    child->tag = "Untagged";
    auto* filter = child->AddComponent<MeshFilter>();
    auto* renderer = child->AddComponent<MeshRenderer>();
    renderer->SetMaterial(FlatMaterial(materialName));
    return filter;
}

// The territory component decides the kind: a match zone or a multiplayer one.
template <class ZoneKind>
SceneObject* BuildZone(Transform* parent) {
    SceneObject* root = Engine::CreateObject("Zone", parent);
    root->tag = "Zone";
    root->layer = 0;
    root->AddComponent<MeshFilter>();
    auto* renderer = root->AddComponent<MeshRenderer>();
    renderer->SetMaterial(FlatMaterial("Zone"));

    MeshFilter* shadow = AddMeshChild(root->transform(), "Shadow", "ZoneShadow");
    MeshFilter* mask = AddMeshChild(root->transform(), "Mask", "ZoneMask");
    // The mask only shapes the capture effect; it draws nothing of its own.
    mask->gameObject()->GetComponent<MeshRenderer>()->forceRenderingOff = true;
    MeshFilter* created = AddMeshChild(root->transform(), "Created", "ZoneCreated");
    created->gameObject()->GetComponent<MeshRenderer>()->material()->SetRenderQueue(3002);

    MeshFilter* start = AddMeshChild(root->transform(), "ShadowStart", "ZoneStartShadow");
    start->SetMesh(MakeDiscMesh(1.1f, 32));
    auto* startRenderer = start->gameObject()->GetComponent<MeshRenderer>();
    // Over the zones of its queue: the newcomer's shadow falls on its fresh disc.
    startRenderer->material()->SetRenderQueue(3002);
    startRenderer->sortingOrder = 1;

    Zone* zone = root->AddComponent<ZoneKind>();
    zone->ShadowMesh = shadow;
    zone->MaskMesh = mask;
    zone->CreatedMesh = created;
    zone->ShadowStartRenderer = startRenderer;
    zone->Renderer = renderer;
    return root;
}

}  // namespace

std::shared_ptr<Mesh> MakeDiscMesh(float radius, int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "disc";
    std::vector<Vector3> vertices{Vector3::zero()};
    std::vector<int> triangles;
    for (int i = 0; i < segments; ++i) {
        float a = 2.f * Maths::PI * static_cast<float>(i) / static_cast<float>(segments);
        vertices.emplace_back(radius * std::cos(a), radius * std::sin(a), 0.f);
        // Clockwise as the camera sees it (centre, next, this).
        triangles.insert(triangles.end(), {0, 1 + (i + 1) % segments, 1 + i});
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

void RegisterZoneTemplate() {
    Engine::RegisterTemplate("Zone", BuildZone<Zone>);
    Engine::RegisterTemplate("ZoneMulti", BuildZone<ZoneMulti>);
}
