/*
 * Carries a participant from a cut trail to death, and the human from there to revival or the end.
 * Hit splits the trail, BurnTail shortens both pieces step by step, and Die follows when the piece
 * leading to the body is used up. A bot then leaves the board at once. The human's first death
 * only hides him and brings a revive offer, after which Respawn or KillPlayer settles the matter,
 * while a later death goes straight to KillPlayer. The flags _isBurning, _isDead and _killed keep
 * each stage from running twice.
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
// Hits and the burn

void Player::Hit(TrailCollider* /*trail*/, Player* killer) {
    // A burning trail cannot be cut again, so the first killer and the first cut point stand until
    // the burn ends.
    if (_isBurning || !killer) return;
    ::LineRenderer* line = _lineRenderer.get();
    int cut = 0;
    if (line) {
        Vector2 k = killer->transform()->position().xy();
        float best = std::numeric_limits<float>::infinity();
        const auto& lp = line->GetPositions();
        // Finds the trail point nearest to the killer; squared distances are enough for comparing.
        // The last two points are never chosen: with 10 points i runs from 0 to 7, so the piece at
        // the body keeps at least three. A trail of fewer than three points is cut at 0.
        for (int i = 0; i + 2 < static_cast<int>(lp.size()); ++i) {
            float d = (lp[static_cast<size_t>(i)].xy() - k).sqrMagnitude();
            if (d < best) {
                best = d;
                cut = i;
            }
        }
    }
    // Tested before any state changes, so crossing his own trail then leaves the participant and
    // the trail untouched.
    if (Switch(&GameSettings::EnableAntiSuicide) && killer == this) return;

    // The human feels his own trail being cut strongly and his cut of a bot's trail less so. One
    // bot cutting another gives no vibration.
    if (VibrationsOn()) {
        if (!IsIA)
            VibrationUtils::Vibrate(VibrationUtils::VibrationType::Strong);
        else if (killer->OwnerID == 1)
            VibrationUtils::Vibrate(VibrationUtils::VibrationType::Medium);
    }
    _killer = killer;
    _isBurning = true;

    if (line) {
        std::vector<Vector3> all = line->GetPositions();
        std::vector<Vector3> burning, head;
        if (!all.empty()) {
            // The cut point goes into both pieces so that they meet without a gap: with 10 points
            // and a cut at 3, burning gets points 0 to 3 and head gets 3 to 9.
            burning.assign(all.begin(), all.begin() + cut + 1);
            head.assign(all.begin() + cut, all.end());
        }
        if (::LineRenderer* b = LineRendererForBurning.get()) b->SetPositions(std::move(burning));
        line->SetPositions(std::move(head));
    }
    _burnRoutine = StartCoroutine(BurnTail(0.01f));
    MatchEvents::Raise(MatchEvent::TrailCut{this, killer});
}

// Performs one step of the burn and then starts itself again for the next one, until the trail is
// gone or the burn has been called off.
Routine Player::BurnTail(float delay) {
    co_await WaitSeconds{delay};
    int k = Switch(&GameSettings::EnableSlowTailBurn) ? 2 : 4;
    // k points per sixtieth of a second; the tolerance keeps a 1/60 s step (1.0000001 sixtieths
    // in floats) at exactly k.
    int n = std::max(1, Maths::CeilToInt(static_cast<double>(k) * 60.0 * Time::deltaTime() - 1e-4));
    // The cut-off piece loses points at its end and the head at its beginning, so the fire runs
    // both ways from the cut.
    if (::LineRenderer* b = LineRendererForBurning.get(); b && b->positionCount() > 0)
        b->SetPositionCount(std::max(0, b->positionCount() - n));
    ::LineRenderer* line = _lineRenderer.get();
    if (line && line->positionCount() > 0) {
        std::vector<Vector3> pts = line->GetPositions();
        pts.erase(pts.begin(), pts.begin() + std::min<size_t>(pts.size(), static_cast<size_t>(n)));
        line->SetPositions(std::move(pts));
    }
    // Only the piece leading to the body decides: death comes when it is empty, even if the
    // cut-off piece still has points. Without a line the first step is already the last.
    if (!line || line->positionCount() == 0) {
        if (_isBurning) Die(true);
    } else if (_isBurning && !_isDead) {
        // The handle is replaced at each step so that Die stops the step now waiting and not an
        // older one.
        _burnRoutine = StartCoroutine(BurnTail(0.01f));
    }
}

// ---------------------------------------------------------------------------------------------
// Death, revival, the end

void Player::Die(bool destroy) {
    // Dying once is enough: a second call (a capture over the spot where the human fell while his
    // revive offer shows, two causes in one frame for a bot) must neither credit the killer twice
    // nor end the human's match under the offer.
    if (_killed || _isDead) return;
    // The score is checked while the share is still the one he held when he fell.
    if (!IsIA) CheckBestScore();
    if (_burnRoutine) StopCoroutine(_burnRoutine);
    _burnRoutine = {};
    if (!IsIA && destroy) CopyZone();

    // Set before the events below, so a listener that leads back to Die is turned away by the test
    // at the top.
    _isDead = true;
    _isBurning = false;
    gameObject()->SetActive(false);
    _points.clear();
    _cuttingPoints.clear();
    ClearTrails();
    if (destroy) DestroyFX();

    // Someone who ran into his own trail is his own killer, and nobody is credited for that.
    Player* credited = _killer.get() != this ? _killer.get() : nullptr;
    MatchEvents::Raise(MatchEvent::Death{this, credited});
    if (Player* killer = credited) {
        // The count goes up before the event, so listeners read the new total. The flag sent with
        // the event tells whether the victim was king, not the killer.
        killer->SetKillCount(killer->KillCount() + 1);
        MatchEvents::Raise(MatchEvent::Kill{killer, this, _isKing});
    }

    if (!IsIA) {
        // The extra life went with an earlier death, so this one ends the match for him without
        // another offer.
        if (_extralifeUsed) {
            KillPlayer(false, false);
            return;
        }
        // The object is already inactive here, so the offer depends on Invoke still firing for it.
        // A winner gets no offer.
        if (!_victory) Invoke("DelayedShowRVPanel", 1.f);
        if (SceneObject* crown = Crown.get()) crown->SetActive(false);
        if (SceneObject* label = _playerNameObject.get()) label->SetActive(false);
        // Nothing of him floats over the place where he fell while the offer shows.
        if (ProgressCanvas* bar = _currentProgressCanvas.get()) bar->gameObject()->SetActive(false);
        // The extra life counts as used once death has brought him here, whether or not he accepts
        // the offer.
        _extralifeUsed = true;
        return;
    }
    RemoveFromBoard();
}

// Crown, zone, label and bar go with the participant.
::Zone* Player::OwnZone() const {
    if (::Zone* zone = _zone.get()) return zone;
    return Zone ? Zone->GetComponent<::Zone>() : nullptr;
}

void Player::RemoveFromBoard() {
    if (SceneObject* crown = Crown.get()) Engine::Destroy(crown);
    // Removed before his start (the frame he arrived), his zone goes all the same, or it would
    // stay on the board without an owner.
    if (::Zone* zone = OwnZone()) zone->Die();
    if (SceneObject* label = _playerNameObject.get()) Engine::Destroy(label);
    if (ProgressCanvas* bar = _currentProgressCanvas.get()) Engine::Destroy(bar->gameObject());
    // The rest of the clean-up happens in OnDestroy: the report of the removal, the deregistration
    // and the trail's collider.
    Engine::Destroy(gameObject());
}

void Player::DestroyFX() {
    MatchEvent::DeathBurst burst{this, transform()->position()};
    MatchEvents::Raise(burst);
    // A listener can set hidden on the event to suppress this burst, which is why the event is a
    // named variable read after Raise.
    if (burst.hidden) return;
    PoolManager* pools = PoolManager::instance.get();
    ParticleSystem* fx = pools ? pools->GetDestroyFX() : nullptr;
    if (!fx) return;
    Transform* ft = fx->transform();
    float s = transform()->localScale().x;
    ft->SetLocalScale({s, s, s});
    fx->colorOverLifetime.enabled = true;
    // The colour stays the same throughout. The alpha stays full for half the lifetime and then
    // falls to zero, so at three quarters it is 0.5.
    fx->colorOverLifetime.color.SetKeys({{_color, 0.f}, {_color, 1.f}},
                                        {{1.f, 0.f}, {1.f, 0.5f}, {0.f, 1.f}});
    if (auto* off = fx->GetComponent<AutoDesactive>()) off->Init();
    Vector3 p = transform()->position();
    // Only x and y follow the participant; the effect keeps its own depth.
    ft->SetPosition({p.x, p.y, ft->position().z});
    fx->Play();
    MaterialPropertyBlock block;
    // The block is read first so that setting the colour keeps the other properties already in it.
    fx->GetPropertyBlock(block);
    block.SetColor("_Color", _color);
    fx->SetPropertyBlock(block);
}

void Player::KillPlayer(bool fromRvPanel, bool fromVictory) {
    if (_killed) return;
    _killed = true;
    // Members are still read for the event below, so this relies on Engine::Destroy not freeing
    // the object at once.
    RemoveFromBoard();
    // A victory removes him without an elimination event. Otherwise the share goes out as a whole
    // percentage: 0.237 becomes 24.
    if (!fromVictory)
        MatchEvents::Raise(
            MatchEvent::Eliminated{this, Maths::RoundToInt(static_cast<double>(_zonePercent) * 100.0),
                                   _killCount, fromRvPanel ? 0.5f : 1.f, _drawing});
}

void Player::DelayedShowRVPanel() {
    MatchEvents::Raise(MatchEvent::ReviveOffered{this});
}

void Player::Respawn() {
    // Lets Die act again after the revival, together with clearing _isDead below. _extralifeUsed
    // stays set, so the next death is final.
    _killed = false;
    _inZone = true;
    MatchEvents::Raise(MatchEvent::ReviveStarted{this});
    ::Zone* zone = _zone.get();
    bool found = false;
    if (zone && !zone->zonePoints.empty()) {
        const auto& outline = zone->zonePoints;
        int n = static_cast<int>(outline.size());
        Vector2 center;
        // The centre of four random outline points can lie outside a hollow or bent zone, so each
        // candidate is tested and up to 100 are tried. The same point may be picked more than
        // once.
        for (int attempt = 0; attempt < 100 && !found; ++attempt) {
            std::vector<Vector2> picks;
            for (int k = 0; k < 4; ++k) picks.push_back(outline[static_cast<size_t>(Random::Range(0, n))]);
            center = FindCenter(picks);
            found = zone->IsPointInside(Vector3(center));
        }
        Vector3 p = transform()->position();
        transform()->SetPosition({center.x, center.y, p.z});
        // Without this the jump to the new place would look like movement from the spot where he
        // fell.
        _lastPos = transform()->position();
    }
    if (found) {
        // He is home again: the way out of his last trip no longer stands for him.
        zone->ReinitPlayerExitPosition();
        // He counts as alive before his object is switched on and before SetPercent and the event
        // run.
        _isDead = false;
        gameObject()->SetActive(true);
        if (SceneObject* label = _playerNameObject.get()) label->SetActive(true);
        if (ProgressCanvas* bar = _currentProgressCanvas.get()) bar->gameObject()->SetActive(true);
        // Rivals may have cut his zone while he was down: his share is the zone as it stands.
        SetPercent();
        MatchEvents::Raise(MatchEvent::Respawned{this});
        return;
    }
    // No place inside the zone was found, or there is no zone. Everything that belongs to him
    // goes, and the zone manager spawns a participant anew instead of reviving this one.
    if (zone) zone->Die();
    if (SceneObject* label = _playerNameObject.get()) Engine::Destroy(label);
    if (ProgressCanvas* bar = _currentProgressCanvas.get()) Engine::Destroy(bar->gameObject());
    if (SceneObject* crown = Crown.get()) Engine::Destroy(crown);
    if (ZoneManager* zm = ZoneManager::instance.get()) zm->SpawnPlayer(false);
    Engine::Destroy(gameObject());
}

void Player::WinFinish() {
    // Update returns at its first test from now on, so the winner stands still.
    _started = false;
    MatchEvents::Raise(MatchEvent::GameOver{_drawing, this});
}

void Player::CheckBestScore() {
    if (IsIA) return;
    const GameSettings* settings = GS();
    // Only a larger share beats the record; equalling it raises nothing.
    if (settings && _zonePercent > settings->BestScore())
        MatchEvents::Raise(MatchEvent::BestScoreBeaten{this, _zonePercent});
}
