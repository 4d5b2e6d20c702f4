#pragma once
#include <span>
#include <vector>

#include "core/MatchEvents.h"
#include "core/types/Color.h"
#include "core/types/Vector2.h"
#include "core/types/Vector3.h"
#include "platform/scene/Scene.h"

class LineRenderer;
class ParticleSystem;
class Player;

// How trails show danger. A cut trail burns in fire colours with flames at both burning fronts
// and embers along what is left, for exactly as long as the burn lasts; the human's own trail
// pulses red while a rival is close enough to cut it.
class TrailEffects : public Component {
public:
    // A rival's body this close to the human's trail (world units) sets the warning off.
    static constexpr float kWarnDistance = 3.f;
    static constexpr float kPulseHz = 4.f;

    // Shortest distance from `point` to the polyline through `line` (infinite for no point).
    static float DistanceToTrail(std::span<const Vector3> line, Vector2 point);
    // Whether any of `rivals` is within kWarnDistance of the trail.
    static bool RivalNear(std::span<const Vector3> line, std::span<const Vector2> rivals);

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    bool Warning() const { return _warning; }
    bool ShowsFireOn(const Player* p) const;
    ParticleSystem* Flames() const { return _flames.get(); }

private:
    // How one line looked before an effect took it over.
    struct LineLook {
        Color start = Color::white(), end = Color::white();
        float width = 1.f;
        static LineLook Of(const LineRenderer* line);
        void ApplyTo(LineRenderer* line) const;
    };
    // A participant's two trail lines (the trail and its burning part).
    struct Look {
        Ref<Player> player;
        LineLook trail, burn;
    };
    Look* Saved(Player* p);
    void Restore(Look& look);
    void Burn(Player* p, float time);
    void Warn(float dt);

    std::vector<MatchEvents::Subscription> _subscriptions;
    std::vector<Ref<Player>> _burning;
    std::vector<Look> _looks;
    Ref<ParticleSystem> _flames;
    bool _warning = false;
    float _pulse = 0.f;
    float _time = 0.f;
};
