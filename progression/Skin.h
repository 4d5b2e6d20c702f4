#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/types/Color.h"
#include "platform/scene/Scene.h"

class Material;
class Renderer;

// On the root of every skin model: the colours and materials the wearer's zone and trail take,
// and the model's renderers, which the collection can darken (a skin not owned) and recolour.
//
// Use per model instance: RegisterMaterials() once, then Darken(), Recolor() or SetColor() as
// often as needed. Each renderer in Renderers must be listed once.
class Skin : public Component {
public:
    // Trail: this material, or (none) the tint TrailColor.
    std::shared_ptr<Material> TrailMaterial;
    Color TrailColor = Color::white();
    // Zone meshes: this material, or (none) the tint ZoneColor. ZoneColor is also the zone's colour.
    std::shared_ptr<Material> ZoneMaterial;
    Color ZoneColor = Color::white();
    // The zone's shadow, also its shadow and score colour (the ranking shows it).
    Color ZoneShadowColor = Color::gray();
    // Kept with the model's data; the ranking reads ZoneShadowColor instead.
    Color ScoreColor = Color::black();
    // The wearer's death burst; also the collection's spot light.
    Color ExplosionColor = Color::white();
    std::vector<Ref<Renderer>> Renderers;

    // The shared material Darken() uses (the collection's locked look), set by the screens.
    static inline std::shared_ptr<Material> LockedSkinMaterial;

    // Records each renderer's own material (an instance of its own, made now if it shared one).
    void RegisterMaterials();
    // Every renderer takes the locked material.
    void Darken();
    // Every renderer gets its recorded material back.
    void Recolor();
    // Recorded materials back, with their main colour set to `color`.
    void SetColor(Color color);
    bool MaterialsRegistered() const { return _registered; }
    // The recorded material of a renderer (null when it was not recorded).
    std::shared_ptr<Material> RegisteredMaterial(const Renderer* r) const;

private:
    std::unordered_map<const Renderer*, std::shared_ptr<Material>> _materials;
    bool _registered = false;
};
