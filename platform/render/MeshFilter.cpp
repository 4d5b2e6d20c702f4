/*
 * Tracks whether the held mesh belongs to this filter alone, so that mesh() copies a shared one
 * once and later calls return the same copy.
 */
#include "platform/render/MeshFilter.h"

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    _owned = false;
}

Mesh* MeshFilter::mesh() {
    if (!_mesh || !_owned) {
        _mesh = _mesh ? std::make_shared<Mesh>(*_mesh) : std::make_shared<Mesh>();
        _owned = true;
    }
    return _mesh.get();
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    _owned = _mesh != nullptr;
}
