#pragma once
#include <cstdint>
#include <vector>

#include "core/types/Bounds.h"
#include "core/types/Color.h"
#include "core/types/Vector2.h"
#include "core/types/Vector3.h"
#include "platform/render/Color32.h"
#include "platform/render/DrawList.h"
#include "platform/render/Light.h"
#include "platform/render/Matrix4x4.h"

class Camera;
class Light;
class Mesh;
class Material;
class Renderer;
class Texture;

// One camera pass as renderers see it: projection from the world into the draw list's pixels,
// the lights, and the emitters renderers use to append their triangles.
class DrawContext {
public:
    DrawContext(DrawList& list, const Camera& camera, RectInt viewport);

    DrawList& list() { return _list; }
    const Camera& camera() const { return _camera; }
    RectInt viewport() const { return _viewport; }
    // Pixels per world unit (the same on both axes unless an explicit aspect stretches them).
    float pixelsPerUnit() const { return _ppuY; }
    Vector3 cameraForward() const { return _forward; }

    // World point to list pixels (x, y) and depth in front of the camera (z).
    Vector3 Project(Vector3 world) const { return _worldToPixel.MultiplyPoint3x4(world); }
    // The projection composed with an object's local-to-world transform.
    Matrix4x4 ObjectToPixel(const Matrix4x4& localToWorld) const { return _worldToPixel * localToWorld; }
    // Pixel-space rectangle and depth range of world bounds; false when fully outside the view.
    bool Visible(const Bounds& worldBounds) const;

    struct LightSample {
        Vector3 position;
        Vector3 direction;
        Color color;
        LightType type;
        float range;
        float cosOuter;
        float cosInner;
        int mask;
    };
    void SetLights(std::vector<LightSample> lights, Color ambient) {
        _lights = std::move(lights);
        _ambient = ambient;
    }
    // Flat lighting of a face with world normal `n` at `p` for an object on `layer`.
    Color LightFace(Vector3 p, Vector3 n, int layer) const;

    // Boundary edges of a mesh (each used by one triangle): vertex a, b and the triangle's third
    // corner c, as found in the index list.
    struct Edge {
        uint32_t a, b, c;
    };
    static void FindBoundaryEdges(const Mesh& mesh, std::vector<Edge>& out);
    // The boundary edges chained into closed loops of vertex indices (in edge direction);
    // edges that do not close into a loop are left out.
    static void ChainLoops(const std::vector<Edge>& edges, std::vector<std::vector<uint32_t>>& loops);

    // Appends an unlit mesh: colours are `tint` times the vertex colours; textured when
    // `texture` is set. `edges` (the mesh's boundary) lets a one-colour mesh hand its outline
    // to CPU backends, and with `smooth` adds a 1-pixel fading fringe along it.
    void EmitFlatMesh(const Mesh& mesh, const Matrix4x4& localToWorld, const Material& material, Color tint,
                      const Texture* texture, const std::vector<Edge>* edges,
                      const std::vector<std::vector<uint32_t>>* loops, bool smooth, const Renderer* source);
    // Appends a lit model: one shade per face, back faces culled, faces sorted far to near.
    void EmitLitMesh(const Mesh& mesh, const Matrix4x4& localToWorld, const Material& material, Color tint,
                     int layer, const Renderer* source);
    // A filled disc in list pixels with a soft 1-pixel rim.
    void EmitDisc(Vector2 center, float radius, Color32 color, BlendMode blend, const void* source);

private:
    DrawList& _list;
    const Camera& _camera;
    RectInt _viewport;
    Matrix4x4 _worldToPixel;
    Vector3 _forward;
    float _ppuY = 1.f;
    float _near = 0.f, _far = 0.f;
    std::vector<LightSample> _lights;
    Color _ambient;

    // Scratch buffers reused between meshes.
    std::vector<Vector3> _projected;
    std::vector<Vector2> _rimNormals;
    std::vector<int32_t> _rimIndex;
    struct Face {
        float depth;
        uint32_t first;
    };
    std::vector<Face> _faces;
    std::vector<DrawVertex> _faceVerts;
    std::vector<uint32_t> _kept;
    // One corner of a simplified outline: where it is, the outward half-pixel offset, its colour.
    struct RimPoint {
        Vector2 p;
        Vector2 out;
        Color32 color;
    };
    std::vector<std::vector<RimPoint>> _rims;
    void SimplifyLoop(const std::vector<uint32_t>& loop, float outwardSign,
                      const std::vector<Color32>& colors, std::vector<RimPoint>& out);
    // across: a band from half a pixel inside (full colour) to half outside (clear); otherwise
    // from the edge (half colour) to half a pixel outside.
    void EmitRim(const std::vector<RimPoint>& rim, bool across, BlendMode blend, const Renderer* source);
    std::vector<Color32> _colors;
};
