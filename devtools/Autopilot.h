#pragma once
#include <cstdint>
#include <vector>

#include "core/types/Random.h"
#include "core/types/Vector2.h"
#include "platform/scene/Scene.h"

class Player;
class Zone;

// A scripted pilot for the human that plays like a careful player: it pushes the steering stick
// the way a thumb on the joystick would, flying loops out of the zone and back in — out along a
// ray from the zone's middle, across, then home by the quickest way that stays off the trail.
// It leaves on the side away from the bots, keeps the loop small when one is near, waits at home
// a moment when one prowls right outside, and turns for home early as soon as a bot could reach
// the trail before the human is back (or the trail burns, the way ahead runs onto the trail, or
// the loop runs long). The stick swings round rather than flicks, so every turn is wide enough to
// keep the head off the fresh trail.
// Its own random source keeps the shared one untouched, so a seeded match replays exactly.
class Autopilot : public Component {
public:
    static Autopilot* Create(uint64_t seed);

    // Loop size: how far beyond the zone's edge it goes and how far it crosses, in world units.
    float minReach = 3.f, maxReach = 7.f;
    float minCross = 4.f, maxCross = 7.f;
    // The crossing spans the zone, up to this radius: a large zone is not crossed end to end.
    float maxCrossRadius = 10.f;
    // Seconds outside after which it gives up the loop and goes home.
    float maxSecondsOut = 4.f;
    // Seconds inside on the way out after which it plans a new loop.
    float maxSecondsIn = 2.5f;
    // Seconds of slack it keeps between being home and the earliest a bot could touch its trail.
    float safetySeconds = 0.6f;
    // Longest wait at home for a bot to move off; then it leaves on the safest side anyway.
    float maxSecondsWaiting = 1.5f;
    // The widest turn asked of the stick in one go, in degrees.
    float maxTurnDegrees = 45.f;
    // A careless pilot flies its loops whatever the bots do, as a new player would (tests that
    // need the human cut use it).
    bool careful = true;
    // Takes the revive offer after a first death, as a player watching the video would.
    bool acceptRevive = true;
    // Keep this far inside the board's rim.
    float rimMargin = 12.f;

    void Seed(uint64_t seed) { _rng.Seed(seed); }
    void LateUpdate() override;
    void OnDestroy() override;

    enum class Leg { Home, Waiting, Out, Across, Return };
    Leg CurrentLeg() const { return _leg; }
    Vector2 Target() const { return _target; }
    int LoopsFlown() const { return _loops; }
    // Loops cut short because a bot came within reach of the trail.
    int LoopsCutShort() const { return _cutShort; }

    // Seconds before the quickest bot could be on the human's trail (or head): its distance at its
    // own pace, and the swing round when it faces away; infinite when no bot is on the board.
    static float SecondsToTrail(Player* human);

private:
    void PlanLoop(Player* human, Vector2 center, float zoneRadius);
    // Picks the way home that reaches the zone soonest without touching the trail; false when
    // none of those tried does.
    bool PlanReturn(Player* human, Zone* zone);
    // Seconds the human needs to be back on his land by the planned way, or a straight-line guess.
    float SecondsHome(Player* human, const std::vector<Vector2>& zone) const;
    // Seconds the shortest loop takes.
    float ShortLoopSeconds(Player* human) const;
    float PlayOut(Player* human, Zone* zone, Vector2 aim, float horizon, bool corner = true) const;
    void Steer(Player* human, Vector2 direction);

    RandomSource _rng;
    Leg _leg = Leg::Home;
    Vector2 _out, _across, _home, _target;
    float _leftAt = 0.f;
    float _plannedAt = 0.f;
    float _waitingSince = -1.f;
    float _returnPlannedAt = -1.f;
    float _side = 1.f;
    bool _wasInside = true;
    int _loops = 0;
    int _cutShort = 0;
};
