/*
 * Each late update moves toward the target plus offset in one of three ways: the glide while
 * lerpTime is above -1, else smoothing by moveSpeed, else a snap. Only the snap applies rotation.
 * Locks and the X range then correct the result before the callback runs.
 */
#include "core/FollowTarget.h"

#include <cmath>

#include "platform/tween/Tween.h"

void FollowTarget::SetTarget(Transform* target) {
    // Zero is above -1, so the next LateUpdate takes the glide branch.
    if (lerping) lerpTime = 0.f;
    references.target = target;
}

void FollowTarget::LateUpdate() {
    Transform* target = references.target.get();
    if (!target) return;
    Transform* self = transform();
    Vector3 pos = self->position();
    const float startX = pos.x, startY = pos.y;
    Vector3 goal = target->position() + references.offset;
    const float dt = Time::deltaTime();

    if (lerpTime > -1.f) {
        lerpTime += lerpSpeed * dt;
        // Starts from the current position, so steps compound: lerpTime 0.1 then 0.2 covers 28% of
        // the way to a still goal.
        pos = Vector3::Lerp(pos, goal, lerpTime);
        if (lerpTime > 1.f) lerpTime = -1.f;
    } else if (moveSpeed > -1.f) {
        pos = Vector3::Lerp(pos, goal, moveSpeed * dt);
    } else {
        if (followRotation) {
            Quaternion desired = Quaternion::Euler(target->eulerAngles() + references.offsetRotation);
            if (smoothRotation) {
                float a = desired.eulerAngles().z;
                // With the default 10, going from 40 to 45 degrees is ignored, while 51 starts a
                // new turn.
                if (std::fabs(currentAngle - a) > minSmoothAngle || currentAngle == 0.f) {
                    currentAngle = a;
                    rotationSequence.Kill();
                    Ref<Transform> me(self);
                    Tween turn = Tween::To(
                        TweenTarget(self), [me] { return me ? me->rotation() : Quaternion::identity(); },
                        [me](Quaternion q) {
                            if (me) me->SetRotation(q);
                        },
                        desired, 0.5f);
                    rotationSequence = Sequence::Create().Append(turn);
                }
            } else {
                self->SetRotation(desired);
            }
        }
        pos = goal;
    }
    // A locked axis keeps the value it had before this update.
    if (lockX) pos.x = startX;
    if (lockY) pos.y = startY;
    if (useRangeX) {
        if (pos.x > rangeX.y) pos.x = rangeX.y;
        if (pos.x < rangeX.x) pos.x = rangeX.x;
    }
    self->SetPosition(pos);
    if (CameraMovedCallback) CameraMovedCallback();
}
