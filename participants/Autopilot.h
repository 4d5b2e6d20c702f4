#pragma once
#include <cstdint>

#include "core/types/Random.h"
#include "core/types/Vector2.h"
#include "platform/scene/Scene.h"

class Player;

// A scripted pilot for the human: it pushes the steering stick the way a thumb on the joystick
// would, flying loops out of the zone and back in — out along a ray from the zone's middle,
// across, and home — and heads straight home as soon as its trail burns, a bot comes near him or
// his trail, or a loop runs long.
// Its own random source keeps the shared one untouched, so a seeded match replays exactly.
class Autopilot : public Component {
public:
    static Autopilot* Create(uint64_t seed);

    // Loop size: how far beyond the zone's edge it goes and how far it crosses, in world units.
    float minReach = 5.f, maxReach = 11.f;
    float minCross = 4.f, maxCross = 9.f;
    // Seconds outside after which it gives up the loop and goes home.
    float maxSecondsOut = 9.f;
    // A bot this close to the human or to his trail sends him home.
    float threatDistance = 7.f;
    // Keep this far inside the board's rim.
    float rimMargin = 12.f;

    void Seed(uint64_t seed) { _rng.Seed(seed); }
    void LateUpdate() override;
    void OnDestroy() override;

    enum class Leg { Home, Out, Across };
    Leg CurrentLeg() const { return _leg; }
    Vector2 Target() const { return _target; }
    int LoopsFlown() const { return _loops; }

private:
    void PlanLoop(Player* human, Vector2 center, float zoneRadius);
    bool Threatened(Player* human) const;
    void Steer(Vector2 direction);

    RandomSource _rng;
    Leg _leg = Leg::Home;
    Vector2 _out, _across, _target;
    float _leftAt = 0.f;
    bool _wasInside = true;
    int _loops = 0;
};
