#pragma once
#include <string>
#include <vector>

#include "core/MatchEvents.h"
#include "core/types/Color.h"
#include "core/types/Vector2.h"
#include "platform/scene/Scene.h"

class ParticleSystem;
class Zone;

// What a capture looks like: the new ground flashes light over the territory and settles into its
// colour, sparks run along the new edge, and the human's share gained pops up ("+1.3%"). The zone
// mesh already holds the new ground when its capture animation starts, so the flash is drawn over
// it rather than under it.
class CaptureReward : public Component {
public:
    static constexpr float kFlashSeconds = 0.6f;
    // Gains that would print as "+0.0%" are not worth a pop.
    static constexpr float kSmallestPop = 0.05f;

    // "+1.3%", or nothing for a gain too small to show.
    static std::string PopText(float gain);

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Flashes still on the board, of one zone or of all (tests, pictures).
    int FlashCount(const Zone* zone = nullptr) const;

private:
    struct Flash {
        Ref<SceneObject> object;
        Ref<Zone> zone;
        Vector2 centre;
        float age = 0.f;
    };
    void StartFlash(Zone* zone);
    void Sparkle(Zone* zone);
    void Animate(Flash& f);

    std::vector<MatchEvents::Subscription> _subscriptions;
    std::vector<Flash> _flashes;
    Ref<ParticleSystem> _sparks;
    // The human's capture under way: his trail and his share when he came home.
    bool _pending = false;
    float _before = 0.f;
    std::vector<Vector2> _trail;
    bool _sparkled = false;
};
