#pragma once
#include <string>

#include "core/types/Color.h"
#include "core/types/Vector3.h"
#include "platform/scene/Scene.h"

class ParticleSystem;

// Pieces the match's visual effects share. Everything here draws in the world, over the
// territories and under the HUD (the HUD is an overlay canvas drawn after the world).
namespace EffectKit {

// Render queue of everything on the board, and the orders effects take within it: the capture
// flash under the trails, sparks over them and under the bodies.
inline constexpr int kQueue = 3002;
inline constexpr int kOrderFlash = 1;
inline constexpr int kOrderSparks = 4;

// A world-space particle system that emits only when told (Burst).
ParticleSystem* MakeSparks(Transform* parent, const char* name, int maxParticles, bool additive = false);
// `count` particles at `position` in `color`.
void Burst(ParticleSystem* fx, Vector3 position, Color color, int count);

}  // namespace EffectKit

// A short text in the world that rises and fades, then removes itself.
class FloatingText : public Component {
public:
    // Defaults suit a score pop; callers change them before the first frame.
    float duration = 0.9f;
    float rise = 1.6f;  // world units over the whole life
    float growFrom = 0.6f;

    static FloatingText* Spawn(const std::string& text, Vector3 position, Color color, int fontSize);
    // Rides along with `target` (keeping today's offset from it) instead of staying where it
    // appeared: a moving player would leave his text behind, off the screen.
    void Follow(Transform* target);

    void Update() override;
    float Age() const { return _age; }
    const std::string& Shown() const;

private:
    void Apply();
    float _age = 0.f;
    Vector3 _origin;
    Ref<Transform> _follow;
    Vector3 _followOffset;
    Color _color;
    float _scale = 0.02f;
};
