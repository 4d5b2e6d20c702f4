#pragma once
#include <memory>
#include <optional>

#include "core/types/Bounds.h"
#include "core/types/Color.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/Component.h"

class DrawContext;
class Texture;

// Base of everything a camera draws in the world: mesh, line, sprite renderers and particle
// systems. Holds the material (shared, or the renderer's own copy) and a property block.
class Renderer : public Component {
public:
    // The material as assigned; may be shared with other renderers. Null draws with a plain
    // white Unlit/Color material.
    const std::shared_ptr<Material>& sharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: the first call copies the shared one (so changing it
    // touches no other renderer); later calls return the same copy.
    Material* material();
    // Assigns a material as this renderer's own (no copy is made).
    void SetMaterial(std::shared_ptr<Material> material);
    // The material in use, never null.
    const Material& activeMaterial() const;

    bool HasPropertyBlock() const { return _block.has_value(); }
    // Copies the renderer's block into `out` (an empty block when it has none).
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    // Copies `block` in; an empty block removes the overrides.
    void SetPropertyBlock(const MaterialPropertyBlock& block);

    // Colour and texture as drawn: the property block's value, else the material's.
    Color ResolvedColor(std::string_view name = "_Color") const;
    const Texture* ResolvedMainTexture() const;
    int renderQueue() const { return activeMaterial().renderQueue(); }

    // Within one render queue, a higher order draws later (over); distance decides the rest.
    int sortingOrder = 0;
    // Whether a camera draws it at all.
    bool forceRenderingOff = false;

    // World-space bounds of what it draws; cameras cull by them.
    virtual Bounds bounds() const = 0;
    // Whether there is anything to draw now.
    virtual bool HasContent() const { return true; }
    // Appends its triangles for one camera (called by the render service).
    virtual void Draw(DrawContext& context) = 0;

protected:
    void OnJoinWorld() override;
    void OnLeaveWorld() override;

private:
    std::shared_ptr<Material> _material;
    bool _ownsMaterial = false;
    std::optional<MaterialPropertyBlock> _block;
};
