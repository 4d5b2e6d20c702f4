/*
 * Wraps transform properties as getter and setter pairs and passes them to Tween::To with the
 * transform as target. Whole vectors and rotations are tweened directly, while single axes go
 * through one shared helper. The lambdas hold a raw transform pointer; this works because the core
 * checks the target before it calls them. Killing and counting are forwarded to the runner.
 */
#include "platform/tween/Tweens.h"

#include "platform/log/Log.h"
#include "platform/tween/TweenRunner.h"

namespace {

bool Check(Transform* t, const char* what) {
    if (t) return true;
    Log::Error(std::string("Tweens::") + what + ": no transform; no tween started");
    return false;
}

// Returns a reference into the caller's vector, so it serves both reading and writing; any axis
// other than 0 or 1 means z.
float& Slot(Vector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// One axis of a vector property; the other two are left to whatever else moves them.
template <class Get, class Set>
Tween Axis(Transform* t, int axis, float end, float duration, Get get, Set set) {
    return Tween::To(
        t,
        [t, axis, get] {
            Vector3 p = get(t);
            return Slot(p, axis);
        },
        [t, axis, get, set](float v) {
            // The vector is read afresh on every write and only one component replaced. With x at
            // 3 and y at 7, an X tween writing 4 gives (4, 7), so MoveX and MoveY can run side by
            // side.
            Vector3 p = get(t);
            Slot(p, axis) = v;
            set(t, p);
        },
        end, duration);
}

// These small functions give Axis a plain read and write for each property, so one template covers
// world position, local position and scale.
Vector3 WorldPos(Transform* t) {
    return t->position();
}
void SetWorldPos(Transform* t, Vector3 p) {
    t->SetPosition(p);
}
Vector3 LocalPos(Transform* t) {
    return t->localPosition();
}
void SetLocalPos(Transform* t, Vector3 p) {
    t->SetLocalPosition(p);
}
Vector3 LocalScale(Transform* t) {
    return t->localScale();
}
void SetLocalScale(Transform* t, Vector3 s) {
    t->SetLocalScale(s);
}

}  // namespace

Tween Tweens::Move(Transform* t, Vector3 end, float duration) {
    if (!Check(t, "Move")) return {};
    // A new move does not stop an earlier one on the same transform: both write every frame and
    // the one added later wins. Call Kill first to replace it.
    return Tween::To(
        t, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, end, duration);
}
Tween Tweens::MoveX(Transform* t, float end, float duration) {
    if (!Check(t, "MoveX")) return {};
    return Axis(t, 0, end, duration, WorldPos, SetWorldPos);
}
Tween Tweens::MoveY(Transform* t, float end, float duration) {
    if (!Check(t, "MoveY")) return {};
    return Axis(t, 1, end, duration, WorldPos, SetWorldPos);
}
Tween Tweens::MoveZ(Transform* t, float end, float duration) {
    if (!Check(t, "MoveZ")) return {};
    return Axis(t, 2, end, duration, WorldPos, SetWorldPos);
}

Tween Tweens::LocalMove(Transform* t, Vector3 end, float duration) {
    if (!Check(t, "LocalMove")) return {};
    // Reads and writes the local position, so the end value is relative to the parent.
    return Tween::To(
        t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, end, duration);
}
Tween Tweens::LocalMoveX(Transform* t, float end, float duration) {
    if (!Check(t, "LocalMoveX")) return {};
    return Axis(t, 0, end, duration, LocalPos, SetLocalPos);
}
Tween Tweens::LocalMoveY(Transform* t, float end, float duration) {
    if (!Check(t, "LocalMoveY")) return {};
    return Axis(t, 1, end, duration, LocalPos, SetLocalPos);
}
Tween Tweens::LocalMoveZ(Transform* t, float end, float duration) {
    if (!Check(t, "LocalMoveZ")) return {};
    return Axis(t, 2, end, duration, LocalPos, SetLocalPos);
}

Tween Tweens::Scale(Transform* t, Vector3 end, float duration) {
    if (!Check(t, "Scale")) return {};
    return Tween::To(
        t, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, end, duration);
}
Tween Tweens::Scale(Transform* t, float uniformEnd, float duration) {
    // Only the end is uniform; the start is read per component. From (1, 2, 1) to 3, half progress
    // shows (2, 2.5, 2). The null check is left to the vector overload.
    return Scale(t, Vector3{uniformEnd, uniformEnd, uniformEnd}, duration);
}
Tween Tweens::ScaleX(Transform* t, float end, float duration) {
    if (!Check(t, "ScaleX")) return {};
    return Axis(t, 0, end, duration, LocalScale, SetLocalScale);
}
Tween Tweens::ScaleY(Transform* t, float end, float duration) {
    if (!Check(t, "ScaleY")) return {};
    return Axis(t, 1, end, duration, LocalScale, SetLocalScale);
}
Tween Tweens::ScaleZ(Transform* t, float end, float duration) {
    if (!Check(t, "ScaleZ")) return {};
    return Axis(t, 2, end, duration, LocalScale, SetLocalScale);
}

Tween Tweens::Rotate(Transform* t, Vector3 endEuler, float duration) {
    // The angles become a quaternion first, so whole turns are lost: 370 degrees about one axis
    // ends as 10.
    return Rotate(t, Quaternion::Euler(endEuler), duration);
}
Tween Tweens::Rotate(Transform* t, Quaternion end, float duration) {
    if (!Check(t, "Rotate")) return {};
    // The end is normalized here because the setter receives it unchanged at full progress.
    return Tween::To(
        t, [t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, end.normalized(),
        duration);
}
Tween Tweens::LocalRotate(Transform* t, Vector3 endEuler, float duration) {
    // A null transform is caught by the quaternion overload, which does the check for both.
    return LocalRotate(t, Quaternion::Euler(endEuler), duration);
}
Tween Tweens::LocalRotate(Transform* t, Quaternion end, float duration) {
    if (!Check(t, "LocalRotate")) return {};
    return Tween::To(
        t, [t] { return t->localRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); },
        end.normalized(), duration);
}

int Tweens::Kill(TweenTarget target, bool complete) {
    // Matching is by address alone. A target without a key, such as a null pointer or an empty
    // reference, matches nothing and gives 0, so tweens made without a target cannot be killed
    // this way.
    return TweenRunner::Get().Kill(target.key, complete);
}
bool Tweens::IsTweening(TweenTarget target) {
    return TweenRunner::Get().IsTweening(target.key);
}
void Tweens::KillAll(bool complete) {
    // Reaches tweens without a target too, unlike Kill.
    TweenRunner::Get().KillAll(complete);
}
int Tweens::ActiveCount() {
    return TweenRunner::Get().ActiveCount();
}
