#pragma once
#include <functional>

#include "core/types/Quaternion.h"
#include "core/types/Vector3.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTarget.h"

// Shortcuts for the usual transform tweens, and kill-by-target. Each tween targets its transform:
// destroying the object ends it quietly, and Tweens::Kill(transform) stops it. A null transform logs
// an error and gives an empty handle.
class Tweens {
public:
    static Tween Move(Transform* t, Vector3 end, float duration);
    static Tween MoveX(Transform* t, float end, float duration);
    static Tween MoveY(Transform* t, float end, float duration);
    static Tween MoveZ(Transform* t, float end, float duration);
    static Tween LocalMove(Transform* t, Vector3 end, float duration);
    static Tween LocalMoveX(Transform* t, float end, float duration);
    static Tween LocalMoveY(Transform* t, float end, float duration);
    static Tween LocalMoveZ(Transform* t, float end, float duration);

    // Local scale.
    static Tween Scale(Transform* t, Vector3 end, float duration);
    static Tween Scale(Transform* t, float uniformEnd, float duration);
    static Tween ScaleX(Transform* t, float end, float duration);
    static Tween ScaleY(Transform* t, float end, float duration);
    static Tween ScaleZ(Transform* t, float end, float duration);

    // Along the shorter arc to the end rotation (Euler angles in degrees, or a quaternion).
    static Tween Rotate(Transform* t, Vector3 endEuler, float duration);
    static Tween Rotate(Transform* t, Quaternion end, float duration);
    static Tween LocalRotate(Transform* t, Vector3 endEuler, float duration);
    static Tween LocalRotate(Transform* t, Quaternion end, float duration);

    // Any float (a camera's orthographic size, a fill amount...), as Tween::To.
    static Tween Float(TweenTarget target, std::function<float()> getter, std::function<void(float)> setter,
                       float end, float duration) {
        return Tween::To(std::move(target), std::move(getter), std::move(setter), end, duration);
    }

    // Top-level tweens and sequences on this target; the count killed.
    static int Kill(TweenTarget target, bool complete = false);
    static bool IsTweening(TweenTarget target);
    static void KillAll(bool complete = false);
    static int ActiveCount();
};
