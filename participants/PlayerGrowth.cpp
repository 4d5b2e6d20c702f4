/*
 * Turns kills and land won into experience, and experience into levels and body size. Both sources
 * end in AddXp, which keeps the remainder towards the next level and, when a level is reached,
 * resizes body, hit circle, crown, name label and progress bar together. Sizes are worked out from
 * _level, not from the current size, so a level gained while a tween is still running does not add
 * to a half-finished scale.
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
// Experience and growth

void Player::SetKillCount(int value) {
    _killCount = value;
    // Each call with a positive count adds one to the human's streak, however much the count
    // changed; OnZoneEnter resets the streak when he gets home.
    if (!IsIA && _killCount > 0) ++_serialKillCount;
    // Raised before the XP is paid, so listeners hear of the kill before any LevelUp it causes.
    MatchEvents::Raise(MatchEvent::KillCountChanged{this, _killCount, _serialKillCount});
    if (Switch(&GameSettings::EnableLevelKill) && _killCount != 0) AddXp(100);
}

void Player::AddXp(int amount) {
    // A negative amount, which SetPercent passes after a loss of land, lowers the XP but takes no
    // level back.
    _currentXP += amount;
    bool passed = _currentXP >= _expToGrow;
    if (passed) {
        // One gain can pay for several levels: with _expToGrow at 100, a total of 250 adds two
        // levels and leaves 50. _expToGrow must not be zero.
        _level += _currentXP / _expToGrow;
        _currentXP %= _expToGrow;
        // Level 1 is scale 1 and each level adds a tenth: level 6 gives 1.5, and the body's z then
        // goes to -0.25.
        float s = 1.f + 0.1f * static_cast<float>(_level - 1);
        Transform* t = transform();
        Tweens::Scale(t, s, 0.3f);
        // A bigger body must not reach the fresh end of its own trail, which stays one unit behind.
        if (CircleCollider2D* hit = _hitCollider.get()) hit->SetRadius(_hitRadius / s);
        Tweens::MoveZ(t, -0.5f * (s - 1.f), 0.3f);
        if (SceneObject* crown = Crown.get()) {
            Tweens::Scale(crown->transform(), s, 0.3f);
            float c = CrownOffset();
            float k = c > 0.f ? 0.25f : 0.05f;
            if (FollowTarget* follow = FollowOf(crown))
                follow->references.offset.z = -(c + 1.f + k * static_cast<float>(_level - 1));
        }
        if (FollowTarget* follow = FollowOf(_playerNameObject.get())) {
            // The tweens outlive this call, so their lambdas hold a Ref and do nothing once the
            // label's FollowTarget is gone.
            Ref<FollowTarget> ref(follow);
            // Measured from the label's original offset, so repeated level-ups do not pile up.
            float z = _playerNameOrigOffset.z - 0.5f * (s - 1.f);
            float y = _playerNameOrigOffset.y + 0.5f * (s - 1.f);
            Tween::To(
                TweenTarget(follow), [ref] { return ref ? ref->references.offset.z : 0.f; },
                [ref](float v) {
                    if (ref) ref->references.offset.z = v;
                },
                z, 0.3f);
            Tween::To(
                TweenTarget(follow), [ref] { return ref ? ref->references.offset.y : 0.f; },
                [ref](float v) {
                    if (ref) ref->references.offset.y = v;
                },
                y, 0.3f);
        }
        if (ProgressCanvas* bar = _currentProgressCanvas.get())
            Tweens::Scale(bar->transform(), 0.02f * s, 0.3f);
        MatchEvents::Raise(MatchEvent::LevelUp{this, _level});
        // Half a second lets the 0.3 s tweens end first.
        if (!IsIA && Switch(&GameSettings::EnableFeedbacks)) Invoke("DelayedSizeUp", 0.5f);
    }
    if (ProgressCanvas* bar = _currentProgressCanvas.get()) bar->SetFill(_currentXP, passed);
}
