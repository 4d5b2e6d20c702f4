#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/DrawContext.h"
#include "platform/render/Renderer.h"

class Mesh;

// Draws the mesh of the MeshFilter on the same object with its material: unlit shapes with a
// soft one-pixel outline, Lit/Flat models shaded per face.
class MeshRenderer : public Renderer {
public:
    // Fade the outline over a pixel (flat, untextured meshes).
    bool smoothEdges = true;

    Bounds bounds() const override;
    bool HasContent() const override;
    void Draw(DrawContext& context) override;

private:
    const Mesh* CurrentMesh() const;
    const Mesh* _edgesOf = nullptr;
    uint64_t _edgesVersion = 0;
    std::vector<DrawContext::Edge> _edges;
    std::vector<std::vector<uint32_t>> _loops;
};
