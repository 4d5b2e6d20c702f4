#include "participants/Player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "arena/Playground.h"
#include "core/AutoDesactive.h"
#include "core/FollowTarget.h"
#include "core/PoolManager.h"
#include "core/VibrationUtils.h"
#include "core/types/Maths.h"
#include "core/types/Random.h"
#include "participants/ColorUtils.h"
#include "participants/IA.h"
#include "participants/ParticipantCosts.h"
#include "participants/PlayerSupport.h"
#include "participants/ProgressCanvas.h"
#include "participants/TrailCollider.h"
#include "participants/ZoneManager.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/log/Log.h"
#include "platform/pathfinding/PathfindingSystem.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/EdgeCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "territory/EndGameZone.h"
#include "territory/Zone.h"

using namespace PlayerSupport;

namespace {

// The joystick on screen, when the game screen has one; otherwise the same axes from the keys,
// the gamepad or a pilot feeding them.
struct JoystickCache {
    Ref<Joystick> joystick;
    int lookedUpAt = -1000;
};
Vector3 JoystickAxes() {
    // Per world: a new world looks for its own joystick at once.
    JoystickCache& cache = Engine::Service<JoystickCache>();
    // Looked up again now and then (the screens may add one).
    if (!cache.joystick && Time::frameCount() - cache.lookedUpAt > 60) {
        cache.joystick = Engine::FindObjectOfType<Joystick>();
        cache.lookedUpAt = Time::frameCount();
    }
    if (Joystick* j = cache.joystick.get(); j && j->isActiveAndEnabled())
        return {j->Horizontal(), j->Vertical(), 0.f};
    return {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"), 0.f};
}

void SetLineColor(::LineRenderer* line, Color c) {
    if (!line) return;
    line->startColor = c;
    line->endColor = c;
}

}  // namespace

void Player::UpdateSpeed() {
    const GameSettings* settings = GS();
    if (!settings) return;
    _baseSpeed = settings->PlayerSpeed;
    _baseSpeedIA = settings->IASpeed;
    _baseRotationSpeed = settings->PlayerRotationSpeed;
    _baseRotationSpeedIA = settings->IARotationSpeed;
}

Vector3 Player::SteeringDirection(float& turn, float& speed) {
    float t = Maths::Clamp01(static_cast<float>(_level - 1) / 19.f);
    Vector3 pos = transform()->position();
    if (IsIA) {
        Vector3 target = _ia ? _ia->_pointToReach : pos;
        if (LevelsOn()) {
            turn = Maths::Lerp(_baseRotationSpeedIA, _baseRotationSpeedIA + 2.f, t);
            speed = Maths::Lerp(_baseSpeedIA, _baseSpeedIA + 4.f, t);
        } else {
            turn = _baseRotationSpeedIA;
            speed = _baseSpeedIA;
        }
        return target - pos;
    }
    Vector3 j = JoystickAxes().normalized();
    if (j.sqrMagnitude() < 0.00001f) j = _lastMovement;
    _lastMovement = j;
    if (LevelsOn()) {
        turn = Maths::Lerp(_baseRotationSpeed, _baseRotationSpeed + 1.f, t);
        const GameSettings* settings = GS();
        Camera* cam = _cam.get();
        float ratio = (cam && settings && settings->CameraMinSize > 0.f)
                          ? cam->orthographicSize / settings->CameraMinSize
                          : 1.f;
        speed = _baseSpeed * ratio;
    } else {
        turn = _baseRotationSpeed;
        speed = _baseSpeed;
    }
    return j;
}

// The steps of Update, in frame order.

void Player::HidePseudoIfAsked() {
    if (!Switch(&GameSettings::HidePseudos)) return;
    if (SceneObject* label = _playerNameObject.get()) label->SetActive(false);
}

// A dead body is lifted out of the picture; once far enough it is gone.
void Player::SinkWhileDead() {
    if (transform()->position().z > kDeadBeyondZ) Die(true);
}

void Player::FirstZoneUpdate() {
    if (_firstZoneUpdate) return;
    _firstZoneUpdate = true;
    SetPercent();
}

// The round board holds everyone in (z counts in the length); a map's outline does not.
void Player::KeepOnBoard() {
    if (Switch(&GameSettings::IsMapsGame)) return;
    Playground* board = Playground::Instance.get();
    if (!board) return;
    Transform* t = transform();
    Vector3 p = t->position();
    float m = p.magnitude();
    if (m > board->Radius && m > 0.f) t->SetPosition(p * (board->Radius / m));
}

// The old cutting rule decides in and out by the outline itself, not by the zone's trigger.
void Player::CheckZoneByOutline() {
    if (Switch(&GameSettings::EnableNewCutAlgo) || !_zone) return;
    if (_zone->IsPointInside(transform()->position()))
        OnZoneEnter();
    else
        OnZoneExit();
}

void Player::Steer() {
    Transform* t = transform();
    float turn = 0.f, speed = 0.f;
    Vector3 d = SteeringDirection(turn, speed);
    float angle = std::atan2(d.y, d.x) * 57.29578f - 90.f;
    Quaternion target = Quaternion::AngleAxis(angle, {0.f, 0.f, 1.f});
    // The frame step is capped, so one long frame turns no further than a 25 fps one.
    float dt = Time::deltaTime();
    t->SetRotation(Quaternion::Lerp(t->rotation(), target, Maths::Clamp01(turn * std::min(dt, 0.04f))));

    if (Rigidbody2D* body = _rigidBody.get()) {
        body->angularVelocity = 0.f;
        Vector3 up = t->up();
        body->velocity = Vector2{up.x, up.y}.normalized() * speed;
    }
}

// The new cutting rule samples the path in and out of the zone.
void Player::SampleCuttingPoint() {
    if (!Switch(&GameSettings::EnableNewCutAlgo)) return;
    frameTimeCuttingPoints += Time::deltaTime();
    if (frameTimeCuttingPoints > frameTimeToPrintCuttingPoints) {
        // A participant held still (pinned at the rim, say) adds nothing to the path.
        Vector2 at = transform()->position().xy();
        if (_cuttingPoints.empty() || !_cuttingPoints.back().ExactlyEquals(at)) _cuttingPoints.push_back(at);
        frameTimeCuttingPoints = 0.f;
        // At home the samples pile up until the next trip ends: keep the latest ones only, so a
        // long stay inside costs no more memory than a short one.
        if (_inZone && _cuttingPoints.size() >= 2 * kCuttingPointsKeptAtHome)
            _cuttingPoints.erase(
                _cuttingPoints.begin(),
                _cuttingPoints.end() - static_cast<std::ptrdiff_t>(kCuttingPointsKeptAtHome));
    }
}

// Outside the zone: a loop point now and then, and the drawn trail, its masks over rival zones and
// its collider follow the head.
void Player::ExtendTrail() {
    Transform* t = transform();
    Vector3 pos = t->position();
    frameTime += Time::deltaTime();
    if (frameTime > frameTimeToPrint) {
        if (_points.empty() || !_points.back().ExactlyEquals(pos.xy())) _points.push_back(pos.xy());
        frameTime = 0.f;
    }
    if (Vector3::Distance(_lastTrailPos, pos) <= kTrailStretch) return;
    _lastTrailPos = pos;
    if (_inOtherZone)
        if (PoolManager* pools = PoolManager::instance.get())
            if (SceneObject* mask = pools->GetTrailMask()) {
                Transform* mt = mask->transform();
                Vector3 s = mt->localScale();
                mt->SetLocalScale({s.x, t->localScale().y, s.z});
                mt->SetPosition(pos + Vector3{0.f, 0.f, 0.25f});
                mt->SetEulerAngles(t->eulerAngles() + Vector3{0.f, 0.f, 90.f});
                _trailMasks.emplace_back(mask);
            }
    ::LineRenderer* line = _lineRenderer.get();
    if (!line) return;
    if (line->positionCount() == 0) line->AddPosition({_lastPos.x, _lastPos.y, kTrailZ});
    line->AddPosition({pos.x, pos.y, kTrailZ});
    // The collider trails two points behind the head, so the head never touches it.
    if (line->positionCount() >= 4 && !_isBurning)
        if (EdgeCollider2D* edge = _trailCollider.get()) {
            const auto& lp = line->GetPositions();
            const size_t want = lp.size() - 2;
            // Normally one point behind the line: append it. Anything else rebuilds from the line.
            if (edge->points().size() + 1 == want &&
                (want == 1 || edge->points().back().ExactlyEquals(lp[want - 2].xy()))) {
                edge->AppendPoint(lp[want - 1].xy());
            } else {
                std::vector<Vector2> pts;
                pts.reserve(want);
                for (size_t i = 0; i < want; ++i) pts.push_back(lp[i].xy());
                edge->SetPoints(std::move(pts));
            }
            SceneObject* o = edge->gameObject();
            if (!o->activeSelf()) o->SetActive(true);
            if (auto* tc = o->GetComponent<TrailCollider>()) {
                tc->Init();
                tc->OwnerID = OwnerID;
            }
            PathfindingSystem::Get().UpdateGraphs(Bounds(pos, kRefreshBox));
        }
}

void Player::ClearTrails() {
    if (EdgeCollider2D* edge = _trailCollider.get()) {
        // The path graph sees the ground under the trail again, a frame later.
        for (Vector2 p : edge->points())
            MatchEvents::Raise(MatchEvent::PathAreaChanged{Bounds(Vector3(p), kRefreshBox)});
        edge->SetPoints({});
        edge->gameObject()->SetActive(false);
    }
    for (auto& mask : _trailMasks)
        if (SceneObject* m = mask.get()) m->SetActive(false);
    _trailMasks.clear();
    if (::LineRenderer* line = _lineRenderer.get()) line->SetPositionCount(0);
    if (::LineRenderer* burning = LineRendererForBurning.get()) burning->SetPositionCount(0);
}

void Player::SetColor(Color color) {
    // The human's model wears a shade that stands out on his own land, so he never vanishes on it.
    const Color model = IsIA ? color : ColorUtils::DistinctShade(color);
    if (SceneObject* skin = Skin.get())
        for (Renderer* r : skin->GetComponentsInChildren<Renderer>(true)) {
            MaterialPropertyBlock block;
            r->GetPropertyBlock(block);
            block.SetColor("_Color", model);
            r->SetPropertyBlock(block);
        }
    _color = color;
    Color trail{color.r, color.g, color.b, 0.5f};
    SetLineColor(_lineRenderer.get(), trail);
    SetLineColor(LineRendererForBurning.get(), trail);
}
