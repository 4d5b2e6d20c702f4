#include "devtools/Autopilot.h"

#include <cmath>

#include "arena/Playground.h"
#include "core/types/Maths.h"
#include "geometry/MeshUtils.h"
#include "match/GameManager.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/input/InputState.h"
#include "platform/render/LineRenderer.h"
#include "screens/UIManager.h"
#include "territory/Zone.h"

namespace {

constexpr float kReached = 1.5f;

Vector2 Direction(float degrees) {
    float r = degrees * Maths::Deg2Rad;
    return {std::cos(r), std::sin(r)};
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

// The loop's two outside corners: out along a ray from the zone's middle (turned away from the
// rim when the zone sits near it), then across; home is the middle again, so the three legs
// never cross each other.
void Autopilot::PlanLoop(Player* human, Vector2 center, float zoneRadius) {
    Vector2 pos = human->transform()->position().xy();
    Vector2 away = pos - center;
    float heading =
        away.sqrMagnitude() > 0.01f ? std::atan2(away.y, away.x) * Maths::Rad2Deg : _rng.Range(0.f, 360.f);
    heading += _rng.Range(-50.f, 50.f);
    float reach = zoneRadius + _rng.Range(minReach, maxReach);
    float boardRadius = Playground::Instance ? Playground::Instance->Radius : 100.f;
    // Near the rim, aim back towards the board's middle.
    if (center.magnitude() + reach > boardRadius - rimMargin && center.sqrMagnitude() > 0.01f)
        heading = std::atan2(-center.y, -center.x) * Maths::Rad2Deg + _rng.Range(-35.f, 35.f);
    const std::vector<Vector2>& zone = human->PlayerZone()->zonePoints;
    _out = PushOutside(center + Direction(heading) * reach, Direction(heading), zone);
    _side = _rng.Range(0, 2) == 0 ? 1.f : -1.f;
    // Wide enough that the way back meets the zone well away from where the trail left it.
    _across =
        PushOutside(_out + Direction(heading + 90.f * _side) * (zoneRadius + _rng.Range(minCross, maxCross)),
                    Direction(heading), zone);
    // Home aims past the middle, away from the way out, and always inside the zone.
    _home = InsidePoint(center - Direction(heading) * (zoneRadius * 0.5f), center, zone, pos);
    _plannedAt = Time::time();
    _leg = Leg::Out;
    _target = _out;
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
        return;
    }
    if (!human) return;
    Zone* zone = human->PlayerZone();
    if (!zone || zone->zonePoints.empty()) return;

    Vector2 pos = human->transform()->position().xy();
    bool inside = human->InZone();
    // A plan still inside after a few seconds (the zone grew over its way out, or a rival's cut
    // reshaped it) is replaced rather than circled.
    bool stale = inside && _leg != Leg::Home && Time::time() - _plannedAt > maxSecondsIn;
    if (inside && (!_wasInside || _leg == Leg::Home || stale)) {
        if (!_wasInside) ++_loops;
        // The zone's middle and mean radius: only a new plan needs them.
        Vector2 center = Player::FindCenter(zone->zonePoints);
        float zoneRadius = 0.f;
        for (Vector2 p : zone->zonePoints) zoneRadius += Vector2::Distance(p, center);
        zoneRadius /= static_cast<float>(zone->zonePoints.size());
        PlanLoop(human, center, zoneRadius);
    }
    if (!inside && _wasInside) _leftAt = Time::time();
    _wasInside = inside;

    if (!inside) {
        bool late = Time::time() - _leftAt > maxSecondsOut;
        if (human->IsBurning() || late || Threatened(human)) {
            if (_leg == Leg::Out) {
                // A quarter turn onto a short crossing, then home.
                Vector2 heading = (_out - pos).normalized();
                _across = pos + Vector2{-heading.y, heading.x} * (_side * 3.f);
                _leg = Leg::Across;
            } else if (_leg == Leg::Across && Vector2::Distance(pos, _across) < 3.5f) {
                _leg = Leg::Home;
            }
        }
        if (_leg == Leg::Out && Vector2::Distance(pos, _out) < kReached) _leg = Leg::Across;
        if (_leg == Leg::Across && Vector2::Distance(pos, _across) < kReached) _leg = Leg::Home;
    }
    _target = _leg == Leg::Out ? _out : _leg == Leg::Across ? _across : _home;
    Steer(_target - pos);
}

bool Autopilot::Threatened(Player* human) const {
    ZoneManager* zm = ZoneManager::instance.get();
    if (!zm) return false;
    const float d2 = threatDistance * threatDistance;
    Vector2 pos = human->transform()->position().xy();
    const LineRenderer* trail = human->LineRenderer();
    for (Player* p : zm->GetPlayers()) {
        if (p == human || p->IsDead()) continue;
        Vector2 q = p->transform()->position().xy();
        if ((q - pos).sqrMagnitude() < d2) return true;
        if (!trail) continue;
        // Every fourth point is close enough: they are half a unit apart.
        const auto& pts = trail->GetPositions();
        for (size_t i = 0; i < pts.size(); i += 4)
            if ((q - pts[i].xy()).sqrMagnitude() < d2) return true;
    }
    return false;
}

void Autopilot::Steer(Vector2 direction) {
    Vector2 d = direction.normalized();
    if (d.sqrMagnitude() < 0.5f) return;
    InputState& input = Engine::Service<InputState>();
    if (!input.gamepadConnected()) input.GamepadConnected(true);
    input.GamepadAxisChanged(GamepadAxis::LeftX, d.x);
    input.GamepadAxisChanged(GamepadAxis::LeftY, d.y);
}
