#include "territory/MeshZone.h"

#include <memory>

#include "platform/render/MeshFilter.h"

void MeshZone::Start() {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) return;
    filter->SetMesh(std::make_shared<Mesh>());
    Update();
}

void MeshZone::Update() {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) return;
    Mesh& mesh = *filter->mesh();
    // Triangles first go when the vertices change under them, so the order matters.
    mesh.SetTriangles({});
    mesh.SetVertices(newVertices);
    mesh.SetUVs(newUV);
    mesh.SetTriangles(newTriangles);
}
