#pragma once
#include <cstdint>
#include <vector>

#include "core/types/Color.h"
#include "core/types/Vector2.h"

// One corner of UI geometry in the element's local space; uv in texture space (v from the
// bottom), as sprites give it.
struct UiVertex {
    Vector2 position;
    Color color;
    Vector2 uv;
};

// The triangles a UI graphic draws, in its own local space, before effects (shadows) and the
// canvas turn them into draw-list geometry.
class UiMesh {
public:
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool empty() const { return indices.empty(); }
    uint32_t AddVertex(const UiVertex& v) {
        vertices.push_back(v);
        return uint32_t(vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    // Corners in order around the quad.
    void AddQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d) {
        uint32_t i = AddVertex(a);
        AddVertex(b);
        AddVertex(c);
        AddVertex(d);
        AddTriangle(i, i + 1, i + 2);
        AddTriangle(i, i + 2, i + 3);
    }
    // An axis-aligned quad from (x0, y0) to (x1, y1) with uvs from (u0, v0) to (u1, v1).
    void AddRect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c) {
        AddQuad({{x0, y0}, c, {u0, v0}}, {{x0, y1}, c, {u0, v1}}, {{x1, y1}, c, {u1, v1}},
                {{x1, y0}, c, {u1, v0}});
    }
};
