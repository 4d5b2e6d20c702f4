#pragma once
#include <cstdint>

#include "core/types/Random.h"
#include "core/types/Vector2.h"
#include "platform/scene/Scene.h"

class Player;

// A scripted pilot for the human: it pushes the steering stick the way a thumb on the joystick
// would, flying loops out of the zone and back in — out along a ray from the zone's middle,
// across, and home past the middle, so the three legs never cross — and cuts a loop short when its
// trail burns, a bot comes near him or his trail, or it runs long. Cutting short never turns
// straight back (a U-turn would run over the fresh trail): on the way out it turns across first.
// Its own random source keeps the shared one untouched, so a seeded match replays exactly.
class Autopilot : public Component {
public:
    static Autopilot* Create(uint64_t seed);

    // Loop size: how far beyond the zone's edge it goes and how far it crosses, in world units.
    float minReach = 3.f, maxReach = 7.f;
    float minCross = 4.f, maxCross = 7.f;
    // Seconds outside after which it gives up the loop and goes home.
    float maxSecondsOut = 5.f;
    // Seconds inside on the way out after which it plans a new loop.
    float maxSecondsIn = 2.5f;
    // A bot this close to the human or to his trail cuts the loop short.
    float threatDistance = 10.f;
    // Takes the revive offer after a first death, as a player watching the video would.
    bool acceptRevive = true;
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
    Vector2 _out, _across, _home, _target;
    float _leftAt = 0.f;
    float _plannedAt = 0.f;
    float _side = 1.f;
    bool _wasInside = true;
    int _loops = 0;
};
