/*
 * Looks up the mesh in the object's MeshFilter on each call and sends it to the draw context along
 * one of two paths. Lit materials go straight to EmitLitMesh; the rest go to EmitFlatMesh, with
 * cached boundary edges and loops when no texture is drawn.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/Matrix4x4.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/SceneObject.h"

const Mesh* MeshRenderer::CurrentMesh() const {
    MeshFilter* f = GetComponent<MeshFilter>();
    return f ? f->sharedMesh().get() : nullptr;
}

bool MeshRenderer::HasContent() const {
    const Mesh* m = CurrentMesh();
    return m && !m->vertices().empty() && m->triangles().size() >= 3;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = CurrentMesh();
    if (!m) return Bounds(transform()->position(), {});
    return Matrix4x4::LocalToWorld(transform()).TransformBounds(m->bounds());
}

void MeshRenderer::Draw(DrawContext& ctx) {
    const Mesh* m = CurrentMesh();
    if (!m) return;
    const Material& mat = activeMaterial();
    Matrix4x4 toWorld = Matrix4x4::LocalToWorld(transform());
    Color tint = ResolvedColor("_Color");
    if (mat.lit()) {
        ctx.EmitLitMesh(*m, toWorld, mat, tint, gameObject()->layer, this);
        return;
    }
    // These two shaders take no main texture even when one is set, which also selects the outline
    // path below.
    const Texture* tex = mat.shader() == Shader::UnlitColor || mat.shader() == Shader::UnlitGradient
                             ? nullptr
                             : ResolvedMainTexture();
    const std::vector<DrawContext::Edge>* edges = nullptr;
    if (!tex) {
        // Address and version must both match: another mesh changes the first, an edit the second.
        // The loops are chained from the edges, so both are rebuilt together.
        if (_edgesOf != m || _edgesVersion != m->version()) {
            DrawContext::FindBoundaryEdges(*m, _edges);
            DrawContext::ChainLoops(_edges, _loops);
            _edgesOf = m;
            _edgesVersion = m->version();
        }
        edges = &_edges;
    }
    ctx.EmitFlatMesh(*m, toWorld, mat, tint, tex, edges, edges ? &_loops : nullptr, smoothEdges, this);
}
