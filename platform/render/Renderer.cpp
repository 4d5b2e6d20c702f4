/*
 * Works out which material, colour and texture a renderer draws with, and keeps the renderer in
 * the registry's list while it is in the world. Lookups try the property block first, then the
 * assigned material, then one default shared by all renderers. The ownership flag links the
 * setters to material(), which copies just when the current material is not the renderer's own.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderRegistry.h"

namespace {
const Material& DefaultMaterial() {
    static const Material m(Shader::UnlitColor);
    return m;
}
}  // namespace

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _material = std::move(material);
    _ownsMaterial = false;
}

Material* Renderer::material() {
    // SetSharedMaterial clears the flag, so the next call copies the newly assigned material. The
    // copy made before is then let go, so callers should not hold on to the returned pointer.
    if (!_ownsMaterial || !_material) {
        _material = _material ? std::make_shared<Material>(*_material)
                              : std::make_shared<Material>(DefaultMaterial());
        _ownsMaterial = true;
    }
    return _material.get();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    _material = std::move(material);
    // Null counts as not owned: material() then makes a private copy of the default.
    _ownsMaterial = _material != nullptr;
}

const Material& Renderer::activeMaterial() const {
    return _material ? *_material : DefaultMaterial();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
    if (_block)
        out = *_block;
    else
        out.Clear();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    if (block.isEmpty())
        _block.reset();
    else
        _block = block;
}

Color Renderer::ResolvedColor(std::string_view name) const {
    if (_block && _block->HasColor(name)) return _block->GetColor(name);
    return activeMaterial().GetColor(name);
}

const Texture* Renderer::ResolvedMainTexture() const {
    if (_block && _block->HasTexture("_MainTex")) return _block->GetTexture("_MainTex").get();
    return activeMaterial().mainTexture().get();
}

void Renderer::OnJoinWorld() {
    JoinWorldList(&RenderRegistry::renderers, this);
}
void Renderer::OnLeaveWorld() {
    LeaveWorldList(&RenderRegistry::renderers, this);
}
