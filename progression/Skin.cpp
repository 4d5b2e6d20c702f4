/*
 * Swaps the materials of a model's renderers, using the record that RegisterMaterials fills.
 * Recolor and SetColor skip renderers without a record. Registration must come before Darken, or
 * the locked look would be recorded as the renderer's own.
 */
#include "progression/Skin.h"

#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

void Skin::RegisterMaterials() {
    if (_registered) {
        Log::Warning("Skin: materials are already registered on " + name());
        return;
    }
    _registered = true;
    for (const Ref<Renderer>& ref : Renderers) {
        Renderer* r = ref.get();
        if (!r || _materials.count(r)) continue;
        // Must precede sharedMaterial(), which then returns this new instance.
        r->material();  // its own instance, so recolouring touches no other model
        _materials[r] = r->sharedMaterial();
    }
}

void Skin::Darken() {
    if (!LockedSkinMaterial) return;
    for (const Ref<Renderer>& ref : Renderers)
        if (Renderer* r = ref.get()) r->SetSharedMaterial(LockedSkinMaterial);
}

void Skin::Recolor() {
    for (const Ref<Renderer>& ref : Renderers) {
        Renderer* r = ref.get();
        if (!r) continue;
        auto it = _materials.find(r);
        if (it != _materials.end()) r->SetMaterial(it->second);
    }
}

void Skin::SetColor(Color color) {
    // Takes off the locked material first, so the tint shows. The colour goes into the recorded
    // material itself, so a later Recolor() keeps it.
    Recolor();
    for (const Ref<Renderer>& ref : Renderers) {
        Renderer* r = ref.get();
        if (!r) continue;
        auto it = _materials.find(r);
        if (it != _materials.end() && it->second) it->second->SetColorMain(color);
    }
}

std::shared_ptr<Material> Skin::RegisteredMaterial(const Renderer* r) const {
    auto it = _materials.find(r);
    return it != _materials.end() ? it->second : nullptr;
}
