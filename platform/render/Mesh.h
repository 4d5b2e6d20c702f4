#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/types/Bounds.h"
#include "core/types/Color.h"
#include "core/types/Vector2.h"
#include "core/types/Vector3.h"

// Triangles to draw: vertices with optional texture coordinates, normals and colours, and an
// index list (three per triangle). A triangle faces the camera when its corners run clockwise
// as the camera sees them; its normal (RecalculateNormals) then points towards the camera.
// Meshes are shared through std::shared_ptr; whoever made one at run time drops it with itself.
class Mesh {
public:
    using Tangent = std::array<float, 4>;  // x, y, z and the bitangent sign w

    Mesh() = default;
    Mesh(const Mesh&) = default;  // a full copy (ids and versions are the copy's own)
    Mesh& operator=(const Mesh&) = default;

    std::string name;

    // Removes vertices, attributes and triangles.
    void Clear();

    const std::vector<Vector3>& vertices() const { return _vertices; }
    const std::vector<int>& triangles() const { return _triangles; }
    const std::vector<Vector2>& uv() const { return _uv; }
    const std::vector<Vector3>& normals() const { return _normals; }
    const std::vector<Color>& colors() const { return _colors; }
    const std::vector<Tangent>& tangents() const { return _tangents; }
    int vertexCount() const { return int(_vertices.size()); }
    Bounds bounds() const { return _bounds; }

    // Attribute arrays must match the vertex count (or be empty); a mismatch is logged and
    // ignored. Triangles must come in threes and index existing vertices, or they are refused.
    void SetVertices(std::vector<Vector3> vertices);
    void SetTriangles(std::vector<int> triangles);
    void SetUVs(std::vector<Vector2> uv);
    void SetNormals(std::vector<Vector3> normals);
    void SetColors(std::vector<Color> colors);
    void SetTangents(std::vector<Tangent> tangents);
    void SetBounds(Bounds b) { _bounds = b; }

    // Area-weighted normal of the triangles around each vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    // From the texture coordinates (needs uv and normals; logs otherwise).
    void RecalculateTangents();

    // Changes whenever the geometry does; the renderer caches derived data (outlines) by it.
    uint64_t version() const { return _version; }

private:
    void Touch();

    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
    std::vector<Vector2> _uv;
    std::vector<Vector3> _normals;
    std::vector<Color> _colors;
    std::vector<Tangent> _tangents;
    Bounds _bounds;
    uint64_t _version = 0;
};
