#include "devtools/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "arena/Playground.h"
#include "core/GameSettings.h"
#include "core/types/Maths.h"
#include "geometry/MeshUtils.h"
#include "match/GameManager.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/input/InputState.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "screens/UIManager.h"
#include "territory/Zone.h"

namespace {

constexpr float kReached = 1.5f;
// A head this close to a trail point touches the trail: the body's radius, the trail's edge
// radius and a little room for the sampling.
constexpr float kTouch = 1.1f;
// The newest trail points, right behind the head, cannot be reached again with wide turns.
constexpr size_t kBehindHead = 4;
// The trail's first points lie on the zone's edge; coming home over them is re-entering.
constexpr size_t kTrailStart = 2;
// How far ahead a way home is played out, and in what steps.
constexpr float kReturnHorizon = 5.f;
constexpr float kReturnStep = 1.f / 30.f;
// A planned way home is checked again this often: bots move, and rivals' captures reshape the zone.
constexpr float kReturnReplan = 0.25f;
// How far ahead the way to the next corner is looked at.
constexpr float kLookAhead = 1.f;
// Loop candidates drawn per plan; the one farthest from the bots is flown.
constexpr int kLoopCandidates = 6;

Vector2 Direction(float degrees) {
    float r = degrees * Maths::Deg2Rad;
    return {std::cos(r), std::sin(r)};
}

Vector2 Rotate(Vector2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Signed angle from `from` to `to`, in radians.
float Turn(Vector2 from, Vector2 to) {
    return std::atan2(Vector2::Cross(from, to), Vector2::Dot(from, to));
}

bool Inside(Vector2 p, const std::vector<Vector2>& zone) {
    return MeshUtils::IsPointInside({p.x, p.y, 0.f}, zone);
}

// Pushes `p` along `dir` until it stands clear of the zone: an uneven zone can reach past the
// average radius, and a corner inside it would never be "reached" from outside.
Vector2 PushOutside(Vector2 p, Vector2 dir, const std::vector<Vector2>& zone) {
    for (int i = 0; i < 40 && Inside(p, zone); ++i) p += dir * 1.5f;
    return p + dir * (Inside(p, zone) ? 0.f : 1.5f);
}

// A point well inside the zone near `wanted`: the middle of a concave zone can be outside it.
Vector2 InsidePoint(Vector2 wanted, Vector2 center, const std::vector<Vector2>& zone, Vector2 fallback) {
    if (Inside(wanted, zone)) return wanted;
    if (Inside(center, zone)) return center;
    // Halfway from an outline point to the middle, nearest to where we wanted to go.
    Vector2 best = fallback;
    float bestD = 1e30f;
    for (size_t i = 0; i < zone.size(); i += 2) {
        for (float t : {0.5f, 0.25f, 0.1f}) {
            Vector2 q = zone[i] + (center - zone[i]) * t;
            if (!Inside(q, zone)) continue;
            float d = (q - wanted).sqrMagnitude();
            if (d < bestD) bestD = d, best = q;
            break;
        }
    }
    return best;
}

Vector2 Position(const Player* p) {
    return p->transform()->position().xy();
}

Vector2 Heading(const Player* p) {
    return p->transform()->up().xy().normalized();
}

// How fast a participant moves now; a standing one is counted at the human's pace.
float Speed(Player* p, float fallback) {
    auto* body = p->GetComponent<Rigidbody2D>();
    float v = body ? body->velocity.magnitude() : 0.f;
    return v > 1.f ? v : fallback;
}

float HumanSpeed(Player* human) {
    const GameSettings* s = GameSettings::Current();
    return Speed(human, s ? s->PlayerSpeed : 15.f);
}

float TurnRate() {
    const GameSettings* s = GameSettings::Current();
    return s ? s->PlayerRotationSpeed : 8.f;
}

std::vector<Player*> Rivals(Player* human) {
    std::vector<Player*> out;
    if (ZoneManager* zm = ZoneManager::instance.get())
        for (Player* p : zm->GetPlayers())
            if (p != human && !p->IsDead()) out.push_back(p);
    return out;
}

// The nearest distance from `q` to the human's head or trail.
float DistanceToTrail(Vector2 q, Vector2 head, const std::vector<Vector3>& trail) {
    float best = (q - head).sqrMagnitude();
    for (size_t i = 0; i < trail.size(); i += 2) best = std::min(best, (q - trail[i].xy()).sqrMagnitude());
    return std::sqrt(best);
}

// The nearest bot to any of `points`.
float NearestBot(const std::vector<Player*>& bots, std::initializer_list<Vector2> points) {
    float best = std::numeric_limits<float>::infinity();
    for (Player* b : bots)
        for (Vector2 p : points) best = std::min(best, Vector2::Distance(Position(b), p));
    return best;
}

}  // namespace

Autopilot* Autopilot::Create(uint64_t seed) {
    auto* pilot = Engine::CreateObject("Autopilot")->AddComponent<Autopilot>();
    pilot->Seed(seed);
    return pilot;
}

void Autopilot::OnDestroy() {
    if (InputState* input = Engine::FindService<InputState>()) {
        input->GamepadAxisChanged(GamepadAxis::LeftX, 0.f);
        input->GamepadAxisChanged(GamepadAxis::LeftY, 0.f);
    }
}

float Autopilot::SecondsToTrail(Player* human) {
    const ::LineRenderer* line = human->LineRenderer();
    static const std::vector<Vector3> kNone;
    const std::vector<Vector3>& trail = line ? line->GetPositions() : kNone;
    Vector2 head = Position(human);
    float pace = HumanSpeed(human);
    float soonest = std::numeric_limits<float>::infinity();
    for (Player* bot : Rivals(human)) {
        Vector2 q = Position(bot);
        float d = DistanceToTrail(q, head, trail);
        // Bots turn slowly: one facing away from the human loses a moment swinging round.
        Vector2 toward = head - q;
        float swing = toward.sqrMagnitude() > 0.01f ? std::fabs(Turn(Heading(bot), toward)) / Maths::PI : 0.f;
        soonest = std::min(soonest, std::max(0.f, d - kTouch) / Speed(bot, pace) + 0.4f * swing);
    }
    return soonest;
}

float Autopilot::ShortLoopSeconds(Player* human) const {
    return (minReach * 2.f + minCross) / HumanSpeed(human);
}

float Autopilot::SecondsHome(Player* human, const std::vector<Vector2>& zone) const {
    Vector2 pos = Position(human);
    if (_leg == Leg::Return) return Vector2::Distance(pos, _target) / HumanSpeed(human);
    float best = std::numeric_limits<float>::infinity();
    Vector2 nearest = pos;
    for (Vector2 p : zone)
        if (float d = (p - pos).sqrMagnitude(); d < best) best = d, nearest = p;
    // A full swing of the stick takes about half a second.
    float swing = std::fabs(Turn(Heading(human), nearest - pos)) / Maths::PI * 0.5f;
    return std::sqrt(best) / HumanSpeed(human) + swing;
}

// The loop's two outside corners: out along a ray from the zone's middle (turned away from the
// rim when the zone sits near it), then across; from there the quickest safe way leads home. Of
// a few drawn loops, the one whose corners stay farthest from the bots is flown, and a bot close
// by keeps it small or, for a moment, keeps the human at home.
void Autopilot::PlanLoop(Player* human, Vector2 center, float zoneRadius) {
    Vector2 pos = Position(human);
    Vector2 away = pos - center;
    float base =
        away.sqrMagnitude() > 0.01f ? std::atan2(away.y, away.x) * Maths::Rad2Deg : _rng.Range(0.f, 360.f);
    float boardRadius = Playground::Instance ? Playground::Instance->Radius : 100.f;
    const std::vector<Vector2>& zone = human->PlayerZone()->zonePoints;
    const std::vector<Player*> bots = Rivals(human);
    const float pace = HumanSpeed(human);

    float bestScore = -1.f, bestHeading = base, bestReach = 0.f, bestCross = 0.f, bestSide = 1.f;
    for (int k = 0; k < (careful ? kLoopCandidates : 1); ++k) {
        // The first candidate leaves roughly where the human stands; the others go round the zone.
        float heading = base + (k == 0 ? _rng.Range(-50.f, 50.f) : _rng.Range(-180.f, 180.f));
        float reach = zoneRadius + _rng.Range(minReach, maxReach);
        float cross = std::min(zoneRadius, maxCrossRadius) + _rng.Range(minCross, maxCross);
        float side = _rng.Range(0, 2) == 0 ? 1.f : -1.f;
        // Near the rim, aim back towards the board's middle.
        if (center.magnitude() + reach > boardRadius - rimMargin && center.sqrMagnitude() > 0.01f)
            heading = std::atan2(-center.y, -center.x) * Maths::Rad2Deg + _rng.Range(-35.f, 35.f);
        Vector2 edge = center + Direction(heading) * zoneRadius;
        Vector2 out = center + Direction(heading) * reach;
        Vector2 across = out + Direction(heading + 90.f * side) * cross;
        // Seconds a bot would have to spare: its distance against the time the loop takes.
        float score = NearestBot(bots, {edge, out, across, (out + across) * 0.5f}) / pace;
        // Staying near where the human stands saves crossing the zone first.
        score -= Vector2::Distance(pos, edge) / pace * 0.25f;
        if (score > bestScore)
            bestScore = score, bestHeading = heading, bestReach = reach, bestCross = cross, bestSide = side;
    }
    // A bot that could be on the loop within a second or two: a short hop out and back.
    const float loopSeconds = (bestReach - zoneRadius) * 2.f / pace + bestCross / pace;
    if (careful && bestScore < loopSeconds + safetySeconds) {
        bestReach = zoneRadius + minReach;
        bestCross = zoneRadius * 0.5f + minCross;
    }
    _out = PushOutside(center + Direction(bestHeading) * bestReach, Direction(bestHeading), zone);
    _side = bestSide;
    // Wide enough that the way back meets the zone well away from where the trail left it.
    _across =
        PushOutside(_out + Direction(bestHeading + 90.f * _side) * bestCross, Direction(bestHeading), zone);
    // Home aims past the middle, away from the way out, and always inside the zone.
    _home = InsidePoint(center - Direction(bestHeading) * (zoneRadius * 0.5f), center, zone, pos);
    _plannedAt = Time::time();
    _leg = Leg::Out;
    _target = _out;
    // A bot prowling right outside: wait at home a moment, on the side away from it.
    const float shortSeconds = ShortLoopSeconds(human);
    if (careful && bestScore < shortSeconds + safetySeconds && !bots.empty()) {
        if (_waitingSince < 0.f) _waitingSince = Time::time();
        if (Time::time() - _waitingSince < maxSecondsWaiting) {
            Vector2 danger = center;
            float nearest = std::numeric_limits<float>::infinity();
            for (Player* b : bots)
                if (float d = Vector2::Distance(Position(b), center); d < nearest)
                    nearest = d, danger = Position(b);
            Vector2 off = (center - danger).normalized();
            _home = InsidePoint(center + off * (zoneRadius * 0.4f), center, zone, pos);
            _leg = Leg::Waiting;
            _target = _home;
        }
    }
}

// Plays out the steering towards points just past the zone's outline, nearest first, and keeps
// the one home soonest whose way never comes within a touch of the trail.
bool Autopilot::PlanReturn(Player* human, Zone* zone) {
    const std::vector<Vector2>& outline = zone->zonePoints;
    if (outline.empty()) return false;
    const Vector2 pos = Position(human), heading = Heading(human);
    const float pace = HumanSpeed(human);

    struct Candidate {
        float distance;
        Vector2 aim;
    };
    std::vector<Candidate> candidates;
    const size_t stride = std::max<size_t>(1, outline.size() / 64);
    for (size_t i = 0; i < outline.size(); i += stride) {
        Vector2 to = outline[i] - pos;
        float d = to.magnitude();
        // Aim a little past the edge, so the way crosses it firmly.
        candidates.push_back({d, outline[i] + (d > 0.01f ? to / d : heading) * 2.f});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });

    float bestSeconds = std::numeric_limits<float>::infinity();
    for (const Candidate& c : candidates) {
        if (c.distance / pace >= bestSeconds) break;
        float seconds = PlayOut(human, zone, c.aim, std::min(kReturnHorizon, bestSeconds), false);
        if (seconds < bestSeconds) bestSeconds = seconds, _target = c.aim;
    }
    return std::isfinite(bestSeconds);
}

// Plays the stick's swing towards `aim` forward in coarse steps: the seconds until the head is
// on its land (or, with `corner`, near `aim`), or infinity when it touches the trail first or
// the horizon passes.
float Autopilot::PlayOut(Player* human, Zone* zone, Vector2 aim, float horizon, bool corner) const {
    const ::LineRenderer* line = human->LineRenderer();
    static const std::vector<Vector3> kNone;
    const std::vector<Vector3>& trail = line ? line->GetPositions() : kNone;
    const size_t lastChecked = trail.size() > kBehindHead ? trail.size() - kBehindHead : 0;
    const float step = HumanSpeed(human) * kReturnStep;
    const float turn = std::min(1.f, TurnRate() * kReturnStep);
    const float maxTurn = maxTurnDegrees * Maths::Deg2Rad;
    Vector2 p = Position(human), h = Heading(human);
    for (float t = kReturnStep; t <= horizon; t += kReturnStep) {
        h = Rotate(h, std::clamp(Turn(h, aim - p), -maxTurn, maxTurn) * turn);
        p += h * step;
        for (size_t i = kTrailStart; i < lastChecked; ++i)
            if ((trail[i].xy() - p).sqrMagnitude() < kTouch * kTouch)
                return std::numeric_limits<float>::infinity();
        if (corner ? Vector2::Distance(p, aim) < kReached : zone->IsPointInside(Vector3(p))) return t;
    }
    return corner ? horizon : std::numeric_limits<float>::infinity();
}

void Autopilot::LateUpdate() {
    ZoneManager* zm = ZoneManager::instance.get();
    Player* human = zm ? zm->GetPlayerByID(1) : nullptr;
    if (human && human->IsDead()) {
        UIManager* ui = UIManager::Instance.get();
        if (acceptRevive && ui && ui->RvPanelShown() && GameManager::instance)
            GameManager::instance->ShowRewardedVideo();
        _leg = Leg::Home;
        _wasInside = true;
        _waitingSince = -1.f;
        return;
    }
    if (!human) return;
    Zone* zone = human->PlayerZone();
    if (!zone || zone->zonePoints.empty()) return;

    Vector2 pos = Position(human);
    bool inside = human->InZone();
    float now = Time::time();
    // A plan still inside after a few seconds (the zone grew over its way out, or a rival's cut
    // reshaped it) is replaced rather than circled; a wait is looked at again every few frames.
    bool stale = inside && (_leg == Leg::Out || _leg == Leg::Across || _leg == Leg::Return) &&
                 now - _plannedAt > maxSecondsIn;
    // On the way out, a bot that has come close to where the loop leaves sends the plan back too.
    // Once the wait is used up it leaves by the plan it has.
    bool mayWait = _waitingSince < 0.f || now - _waitingSince < maxSecondsWaiting;
    bool recheck =
        inside && now - _plannedAt > 0.2f &&
        (_leg == Leg::Waiting || (careful && mayWait && _leg == Leg::Out &&
                                  SecondsToTrail(human) < ShortLoopSeconds(human) + safetySeconds));
    if (inside && (!_wasInside || _leg == Leg::Home || stale || recheck)) {
        if (!_wasInside) ++_loops;
        // The zone's middle and mean radius: only a new plan needs them.
        Vector2 center = Player::FindCenter(zone->zonePoints);
        float zoneRadius = 0.f;
        for (Vector2 p : zone->zonePoints) zoneRadius += Vector2::Distance(p, center);
        zoneRadius /= static_cast<float>(zone->zonePoints.size());
        PlanLoop(human, center, zoneRadius);
    }
    if (!inside && _wasInside) _leftAt = now, _waitingSince = -1.f;
    _wasInside = inside;

    if (!inside) {
        if (_leg == Leg::Waiting) _leg = Leg::Out;  // pushed out of a reshaped zone: fly on
        if (_leg == Leg::Out && Vector2::Distance(pos, _out) < kReached) _leg = Leg::Across;
        // Past the crossing corner the loop is done: home by the quickest safe way.
        bool done = _leg == Leg::Home || (_leg == Leg::Across && Vector2::Distance(pos, _across) < kReached);
        if (_leg != Leg::Return) {
            bool late = now - _leftAt > maxSecondsOut;
            bool threatened =
                careful && SecondsToTrail(human) < SecondsHome(human, zone->zonePoints) + safetySeconds;
            // The way to the next corner is looked at now and then: a reshaped zone or a wide
            // turn can bring it onto the trail.
            bool blocked = false;
            if (now - _returnPlannedAt >= kReturnReplan) {
                _returnPlannedAt = now;
                blocked = !std::isfinite(PlayOut(human, zone, _leg == Leg::Out ? _out : _across, kLookAhead));
            }
            if (done || late || threatened || blocked || human->IsBurning()) {
                if (threatened) ++_cutShort;
                _leg = Leg::Return;
                _returnPlannedAt = -1.f;
                _target = _home;
            }
        }
        if (_leg == Leg::Return && now - _returnPlannedAt >= kReturnReplan) {
            _returnPlannedAt = now;
            // No safe way found: keep to the last one (or home past the middle).
            PlanReturn(human, zone);
        }
    }
    if (_leg != Leg::Return) _target = _leg == Leg::Out ? _out : _leg == Leg::Across ? _across : _home;
    Steer(human, _target - pos);
}

// The stick swings towards the wanted direction by at most maxTurnDegrees from where the human
// heads, so a turn-about is a wide arc beside the trail instead of a flick onto it.
void Autopilot::Steer(Player* human, Vector2 direction) {
    Vector2 d = direction.normalized();
    if (d.sqrMagnitude() < 0.5f) return;
    Vector2 heading = Heading(human);
    if (heading.sqrMagnitude() > 0.5f) {
        const float maxTurn = maxTurnDegrees * Maths::Deg2Rad;
        d = Rotate(heading, std::clamp(Turn(heading, d), -maxTurn, maxTurn));
    }
    InputState& input = Engine::Service<InputState>();
    if (!input.gamepadConnected()) input.GamepadConnected(true);
    input.GamepadAxisChanged(GamepadAxis::LeftX, d.x);
    input.GamepadAxisChanged(GamepadAxis::LeftY, d.y);
}
