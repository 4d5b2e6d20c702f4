#pragma once
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    // The mesh as assigned (may be shared with other filters).
    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // This filter's own mesh: created empty when there is none, copied from the shared one on
    // first use otherwise, so editing it changes no other filter.
    Mesh* mesh();
    // Assigns a mesh as this filter's own (no copy).
    void SetMesh(std::shared_ptr<Mesh> mesh);
    // Drops the mesh (what destroying a run-time mesh amounts to).
    void DestroyMesh() {
        _mesh.reset();
        _owned = false;
    }

private:
    std::shared_ptr<Mesh> _mesh;
    bool _owned = false;
};
