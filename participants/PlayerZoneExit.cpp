/*
 * Handles a participant's trips: contacts with trails and zones, leaving and re-entering its own
 * land, and the capture that closes a trip. Leaving records where the loop starts; coming home
 * hands the gathered points to DrawShape, which grows the own zone and cuts the rivals crossed,
 * unless the trail was burning. _inZone guards both ends, so the trigger callbacks and the
 * per-frame outline test may report the same crossing. SetPercent turns the zone's area into XP,
 * ranking and, at 100 %, victory with a copy of the zone for the game-over screen.
 */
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
#include "geometry/MathUtils.h"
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

// ---------------------------------------------------------------------------------------------
// Contacts

void Player::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    SceneObject* o = other->gameObject();
    if (o->CompareTag("TrailCollider")) {
        // Only trail contacts are dropped for the dead; zone contacts below are still handled,
        // which keeps enter and exit paired.
        if (_isDead) return;
        auto* trail = o->GetComponent<TrailCollider>();
        if (!trail) return;
        if (trail->OwnerID == OwnerID) {
            // On its own trail the participant is both the owner and the one who touched it, hence
            // Hit on itself.
            if (trail->IsActive && !ComingHomeOverTrailStart()) Hit(trail, this);
            return;
        }
        ZoneManager* zm = ZoneManager::instance.get();
        // The hit is reported to the trail's owner, with this participant as the one who touched
        // it; an owner that can't be found means no hit.
        if (Player* owner = zm ? zm->GetPlayerByID(trail->OwnerID) : nullptr) owner->Hit(trail, this);
        return;
    }
    if (o->CompareTag("Zone")) {
        ::Zone* zone = o->GetComponent<::Zone>();
        if (!zone) return;
        if (zone->OwnerID == OwnerID)
            OnZoneEnter();
        else
            OnZoneEnter(zone);
    }
}

void Player::OnTriggerExit2D(Collider2D* other) {
    if (!other) return;
    SceneObject* o = other->gameObject();
    if (!o->CompareTag("Zone")) return;
    ::Zone* zone = o->GetComponent<::Zone>();
    if (!zone) return;
    if (zone->OwnerID == OwnerID)
        OnZoneExit();
    else
        OnZoneExit(zone);
}

namespace {

// Treats the points as a closed ring: the modulo joins the last point to the first. An empty
// outline gives infinity, so no reach test can pass.
float DistanceToOutline(const std::vector<Vector2>& outline, Vector2 p) {
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < outline.size(); ++i) {
        Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        best = std::min(best, Vector2::Distance(p, MathUtils::PointOnSegment(a, b, p)));
    }
    return best;
}

}  // namespace

// The trail starts on the zone's edge, so a head coming home near where it left brushes the
// trail's first points while it crosses back onto its land: that is re-entering, not a cut. Only
// the part of the trail lying on or against the land counts, and only with the head at its edge.
bool Player::ComingHomeOverTrailStart() const {
    ::Zone* zone = _zone.get();
    ::LineRenderer* line = _lineRenderer.get();
    // Without a zone outline or a drawn line there is no land to come home to, so the contact
    // counts as a real cut.
    if (!zone || !line || zone->zonePoints.size() < 3 || line->positionCount() == 0) return false;
    constexpr float kTouchedNearLand = 1.f;  // the trail's edge radius and a sample's spacing
    constexpr float kHeadAtEdge = 1.5f;      // the hit circle's reach from the outline
    Vector2 head = transform()->position().xy();
    const auto& pts = line->GetPositions();
    // The contact carries no position, so the trail point closest to the head stands for the place
    // touched. Squared distances are enough for comparing.
    Vector2 touched = pts.front().xy();
    float nearest = std::numeric_limits<float>::infinity();
    for (const Vector3& p : pts)
        if (float d = (p.xy() - head).sqrMagnitude(); d < nearest) nearest = d, touched = p.xy();
    auto onLand = [&](Vector2 p, float reach) {
        return zone->IsPointInside(Vector3(p)) || DistanceToOutline(zone->zonePoints, p) < reach;
    };
    // Both must hold. With the head 1.2 from the outline, a touched point 0.4 away from it is a
    // homecoming, but one 2 units out is a cut.
    return onLand(touched, kTouchedNearLand) && onLand(head, kHeadAtEdge);
}

// ---------------------------------------------------------------------------------------------
// Leaving and re-entering

void Player::OnZoneExit() {
    if (!_inZone) return;
    _inZone = false;
    // The loop opens at _lastPos, the same point from which ExtendTrail starts the drawn line.
    _points.push_back(_lastPos.xy());
    if (_zone) _zone->SetPlayerExitPosition(_lastPos);
    _isBurning = false;
    // OnZoneEnter subtracts this to report how long the trip lasted.
    _exitZoneTime = Time::time();
}

void Player::OnZoneEnter() {
    if (_inZone) return;
    if (_isBurning) {
        // Home before the fire: nothing is captured, the trail goes.
        _isBurning = false;
        if (_burnRoutine) StopCoroutine(_burnRoutine);
        _burnRoutine = {};
        _points.clear();
        _cuttingPoints.clear();
        ClearTrails();
    } else {
        // Runs while _inZone is still false, and uses up the points and trail of the trip that
        // just ended.
        DrawShape();
    }
    if (_zone) _zone->ReinitPlayerExitPosition();
    _inZone = true;
    if (IsIA) {
        if (IA* ia = _ia.get()) ia->ChooseDestinations();
    } else {
        if (VibrationsOn()) VibrationUtils::Vibrate(VibrationUtils::VibrationType::Medium);
        MatchEvents::Raise(MatchEvent::BackInZone{this, Time::time() - _exitZoneTime});
        // Reset after the event, so BackInZone listeners can still read the streak of this trip.
        _serialKillCount = 0;
    }
    frameTime = 0.f;
    StopInZoneFX();
}

void Player::OnZoneEnter(::Zone* zone) {
    if (!zone) return;
    bool listed = std::any_of(zoneList.begin(), zoneList.end(),
                              [zone](const Ref<::Zone>& z) { return z.get() == zone; });
    // Listed once however often it is crossed, so DrawShape cuts it once; it stays listed after
    // the participant leaves it, because the cut comes only at the capture.
    if (!listed) zoneList.emplace_back(zone);
    _curentZone = zone;
    _inOtherZone = true;
    zone->OnPlayerEnter(this);
    InZoneFX(zone);
}

void Player::OnZoneExit(::Zone* zone) {
    if (!zone) return;
    // Neighbouring zones can overlap in time: after entering B before leaving A, A's exit must not
    // clear the flag that now belongs to B.
    if (_curentZone.get() == zone) _inOtherZone = false;
    zone->OnPlayerExit(this);
    StopInZoneFX();
}

// Releases the participant from the zone without touching _inOtherZone or _curentZone, unlike
// OnZoneExit.
void Player::ForceZoneExit(::Zone* zone) {
    if (zone) zone->OnPlayerExit(this);
    StopInZoneFX();
}

void Player::InZoneFX(::Zone* zone) {
    ParticleSystem* ps = ZoneParticles.get();
    if (!ps || !zone) return;
    MaterialPropertyBlock block;
    // The block is read first so that only the colour changes and its other properties survive.
    ps->GetPropertyBlock(block);
    block.SetColor("_Color", zone->ShadowColor);
    ps->SetPropertyBlock(block);
    ps->Play();
}

void Player::StopInZoneFX() {
    if (ParticleSystem* ps = ZoneParticles.get()) ps->Stop();
}

void Player::DrawShape() {
    ParticipantCosts::Scope cost(ParticipantCosts::captureNanos);
    ++ParticipantCosts::captures;
    _drawing = true;
    MatchEvents::Raise(MatchEvent::Capture{this});
    ::Zone* own = _zone.get();
    // The own zone grows from the loop before the rivals are cut along the sampled path, and the
    // lists are emptied only after both have used them.
    if (own) own->DrawZone(_points);
    // The list is copied: a cut may kill a participant and change what we hold.
    std::vector<Ref<::Zone>> crossed = zoneList;
    // An earlier cut in this loop may have destroyed a later zone, so each is checked just before
    // its turn.
    for (auto& z : crossed)
        if (::Zone* rival = z.get(); rival && !rival->IsDestroyed) rival->CutZone(own, _cuttingPoints);
    const GameSettings* settings = GS();
    // Runs only under the old cutting rule, and not at all without a settings record.
    if (settings && !settings->EnableNewCutAlgo() && own)
        if (ZoneManager* zm = ZoneManager::instance.get()) zm->CheckEncompass(own);
    zoneList.clear();
    _points.clear();
    _cuttingPoints.clear();
    ClearTrails();
    MatchEvents::Raise(MatchEvent::CaptureDone{this});
}

void Player::SetPercent() {
    if (_isDead) return;
    Playground* board = Playground::Instance.get();
    ::Zone* zone = _zone.get();
    if (!board || !zone) return;
    float old = _zonePercent;
    _zonePercent = board->GetPercent(zone->GetMeshArea());
    // The first measure only sets the baseline; otherwise the starting land would be paid as if it
    // had been won.
    if (_firstPercent) {
        _firstPercent = false;
    } else if (Switch(&GameSettings::EnableLevelZone)) {
        // Going from 12.5 % to 15 % pays a human 50 XP and an IA 250; losing land gives a negative
        // amount.
        AddXp(Maths::RoundToInt((static_cast<double>(_zonePercent) - old) * (IsIA ? 100.0 : 20.0)));
    }
    MatchEvents::Raise(MatchEvent::PercentChanged{this, _zonePercent, _killCount});
    RefreshRanking();
    // Only the first arrival at 100 % counts: later captures must not pay the coins again.
    if (_zonePercent >= 100.f && !_victory) {
        MatchEvents::Raise(MatchEvent::Victory{this, _zonePercent, _killCount});
        _victory = true;
        // Copied at once, while WinFinish waits two seconds, so the copy shows the land as it was
        // at victory.
        CopyZone();
        Invoke("WinFinish", 2.f);
    }
}

void Player::CopyZone() {
    ::Zone* zone = _zone.get();
    MeshFilter* zoneMesh = Zone.get();
    // The copy exists for the game-over screen; without one there is nowhere to show it.
    if (!MatchEvents::HasSubscribers<MatchEvent::EndZoneCopied>() || !zone || !zoneMesh ||
        !zoneMesh->sharedMesh())
        return;

    SceneObject* copy = Engine::CreateObject("Zone " + std::to_string(OwnerID) + " Copy");
    auto* end = copy->AddComponent<EndGameZone>();
    auto* filter = copy->AddComponent<MeshFilter>();
    auto* renderer = copy->AddComponent<MeshRenderer>();
    // A copy of the mesh, so later changes to the live zone don't reach it; fill and shadow share
    // this one.
    auto mesh = std::make_shared<Mesh>(*zoneMesh->sharedMesh());
    filter->SetMesh(mesh);
    // The zone's colours live in its renderers' property blocks, not in the materials: the copies
    // carry them in their own materials too, so they show in colour from their first frame.
    if (auto* zr = zoneMesh->GetComponent<MeshRenderer>(); zr && zr->sharedMaterial()) {
        // A new material for the copy, because tinting the shared one would recolour everything
        // else that uses it.
        renderer->SetMaterial(std::make_shared<Material>(*zr->sharedMaterial()));
        renderer->sharedMaterial()->SetColorMain(zone->Color);
    }

    SceneObject* shadow = Engine::CreateObject("Zone " + std::to_string(OwnerID) + " Shadow Copy");
    auto* shadowFilter = shadow->AddComponent<MeshFilter>();
    auto* shadowRenderer = shadow->AddComponent<MeshRenderer>();
    shadowFilter->SetSharedMesh(mesh);
    if (MeshFilter* zs = zone->ShadowMesh.get())
        if (auto* sr = zs->GetComponent<MeshRenderer>(); sr && sr->sharedMaterial()) {
            shadowRenderer->SetMaterial(std::make_shared<Material>(*sr->sharedMaterial()));
            shadowRenderer->sharedMaterial()->SetColorMain(zone->ShadowColor);
        }
    // As a child, the shadow follows the copy when it is moved or scaled; the z offset keeps the
    // two out of the same plane.
    shadow->transform()->SetParent(copy->transform(), false);
    shadow->transform()->SetLocalPosition({0.f, 0.f, 1.f});

    end->ShadowMesh = shadowFilter;
    end->Color = zone->Color;
    end->ShadowColor = zone->ShadowColor;

    // The engine has no 3D physics: the screens frame the copy by its renderer's bounds instead of
    // a box collider fitted to it.
    MatchEvents::Raise(MatchEvent::EndZoneCopied{this, copy});
}

// Gives the middle of the bounding box, not the average: (0,0), (4,0), (4,1) and (4,2) give (2,1),
// though their mean x is 3. Crowded points therefore don't pull the centre. An empty list gives a
// default Vector2.
Vector2 Player::FindCenter(const std::vector<Vector2>& targets) {
    if (targets.empty()) return {};
    // Starting from the first point rather than from zero keeps the origin out of the box.
    Vector2 mn = targets.front(), mx = targets.front();
    for (Vector2 p : targets) {
        mn = Vector2::Min(mn, p);
        mx = Vector2::Max(mx, p);
    }
    return mn + (mx - mn) * 0.5f;
}
