/*
 * Turns a sprite into one textured quad per Draw call. The sprite's local bounds give the corners,
 * the object's matrix takes them to pixels, and the renderer's colour and the material's tint are
 * multiplied into every vertex. Flipping swaps texture coordinates only, so the quad and the
 * bounds used for culling stay put.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/DrawContext.h"
#include "platform/render/Matrix4x4.h"
#include "platform/scene/SceneObject.h"

SpriteRenderer::SpriteRenderer() {
    // The new material counts as shared, so the first material() call still copies it.
    SetSharedMaterial(std::make_shared<Material>(Shader::Sprite));
}

Bounds SpriteRenderer::bounds() const {
    // Without a sprite there is nothing to measure, so this is a zero-sized box at the object's
    // position.
    if (!sprite) return Bounds(transform()->position(), {});
    return Matrix4x4::LocalToWorld(transform()).TransformBounds(sprite->bounds());
}

void SpriteRenderer::Draw(DrawContext& ctx) {
    if (!HasContent()) return;
    Matrix4x4 m = ctx.ObjectToPixel(Matrix4x4::LocalToWorld(transform()));
    Bounds b = sprite->bounds();
    Vector3 mn = b.min(), mx = b.max();
    Rect uv = sprite->uvRect();
    // uvRect counts v from the bottom, vertices from the top: the lower half of a texture (y 0,
    // height 0.5) gives v0 = 1 and v1 = 0.5.
    float u0 = uv.x, u1 = uv.xMax(), v0 = 1.f - uv.y, v1 = 1.f - uv.yMax();  // v0 bottom, v1 top
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    Color32 c = Color32::From(color * ResolvedColor("_Color"));
    auto corner = [&](float x, float y, float u, float v) {
        Vector3 p = m.MultiplyPoint3x4({x, y, 0.f});
        return DrawVertex{p.x, p.y, c, u, v};
    };
    ctx.list().AddQuad(corner(mn.x, mx.y, u0, v1), corner(mx.x, mx.y, u1, v1), corner(mx.x, mn.y, u1, v0),
                       corner(mn.x, mn.y, u0, v0), sprite->texture().get(), activeMaterial().blend(), this);
}
