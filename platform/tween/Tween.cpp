/*
 * Builds tweens from a getter, a setter and an end value, and gives out handles that share the
 * running core. Every core made here goes into the runner's list, so it plays even when its handle
 * is dropped. The chained settings write straight into that shared core, and since it waits for a
 * later step, what is set right after creation applies from the start.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/ValueTween.h"

namespace {

float CheckedDuration(float duration) {
    // Written as a negated test so that NaN, which fails >=, is caught along with negatives. With
    // 0 the tween finishes on the first step past its delay.
    if (!(duration >= 0.f) || std::isinf(duration)) {
        Log::Warning("Tween: bad duration " + std::to_string(duration) + ", using 0");
        return 0.f;
    }
    return duration;
}

template <class T>
Tween Make(TweenTarget target, std::function<T()> getter, std::function<void(T)> setter, T end,
           float duration) {
    if (!getter || !setter) {
        Log::Error("Tween::To: a getter and a setter are needed; no tween started");
        return {};
    }
    // Nothing is read or written yet: the getter first runs once the delay is over, and the setter
    // right after it.
    auto core = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end);
    core->duration = CheckedDuration(duration);
    core->target = std::move(target);
    TweenRunner::Get().Add(core);
    return Tween(core);
}

}  // namespace

// With no target, nothing ends this tween when captured objects go away; unless SetTarget supplies
// one, the owner must kill it before they do.
Tween Tween::To(std::function<float()> g, std::function<void(float)> s, float end, float duration) {
    return Make<float>({}, std::move(g), std::move(s), end, duration);
}
Tween Tween::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float duration) {
    return Make<Vector3>({}, std::move(g), std::move(s), end, duration);
}
Tween Tween::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float duration) {
    return Make<Color>({}, std::move(g), std::move(s), end, duration);
}
Tween Tween::To(std::function<Quaternion()> g, std::function<void(Quaternion)> s, Quaternion end,
                float duration) {
    return Make<Quaternion>({}, std::move(g), std::move(s), end, duration);
}
Tween Tween::To(TweenTarget target, std::function<float()> g, std::function<void(float)> s, float end,
                float duration) {
    return Make<float>(std::move(target), std::move(g), std::move(s), end, duration);
}
Tween Tween::To(TweenTarget target, std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end,
                float duration) {
    return Make<Vector3>(std::move(target), std::move(g), std::move(s), end, duration);
}
Tween Tween::To(TweenTarget target, std::function<Color()> g, std::function<void(Color)> s, Color end,
                float duration) {
    return Make<Color>(std::move(target), std::move(g), std::move(s), end, duration);
}
Tween Tween::To(TweenTarget target, std::function<Quaternion()> g, std::function<void(Quaternion)> s,
                Quaternion end, float duration) {
    return Make<Quaternion>(std::move(target), std::move(g), std::move(s), end, duration);
}

Tween Tween::Value(std::function<void(float)> onValue, float from, float to, float duration) {
    if (!onValue) {
        Log::Error("Tween::Value: no value callback; no tween started");
        return {};
    }
    // The getter just returns the captured `from`, so the usual start-up reads it as the start
    // value.
    return Make<float>(
        {}, [from] { return from; }, std::move(onValue), to, duration);
}

Tween Tween::DelayedCall(float delay, std::function<void()> callback) {
    auto core = std::make_shared<TweenCore>();
    // The wait is stored as the duration, not as the delay, and the callback takes the on-complete
    // slot. A later OnComplete on this handle replaces it, and Kill(true) runs it early.
    core->duration = CheckedDuration(delay);
    core->ease = Ease::Linear;
    if (callback) core->onComplete = std::make_shared<std::function<void()>>(std::move(callback));
    TweenRunner::Get().Add(core);
    return Tween(core);
}

Tween& Tween::SetEase(Ease ease) {
    // Any overshoot and period set earlier stay in force.
    if (_core) _core->ease = ease;
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
    if (_core) {
        _core->ease = ease;
        _core->overshoot = overshoot;
        _core->period = period;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (!_core) return *this;
    // Elapsed time includes the delay, so changing it midway would shift the position shown.
    if (_core->started) {
        Log::Warning("Tween::SetDelay: the tween has already started; delay ignored");
        return *this;
    }
    // A NaN delay fails the test as a negative one does, and becomes 0.
    _core->delay = seconds > 0.f ? seconds : 0.f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (!_core) return *this;
    if (loops == 0) loops = 1;
    if (loops < 0 && _core->nested) {
        Log::Warning("Tween::SetLoops: endless loops inside a sequence; playing once");
        loops = 1;
    }
    // Every negative count is stored as -1; 0 has already become 1.
    _core->loops = loops < 0 ? -1 : loops;
    _core->loopType = type;
    return *this;
}

Tween& Tween::SetTarget(TweenTarget target) {
    if (_core) _core->target = std::move(target);
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (_core) _core->ignoreTimeScale = ignore;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (_core)
        _core->onUpdate = callback ? std::make_shared<std::function<void()>>(std::move(callback)) : nullptr;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (_core)
        _core->onComplete = callback ? std::make_shared<std::function<void()>>(std::move(callback)) : nullptr;
    return *this;
}

void Tween::Kill(bool complete) {
    // A target that is gone gets the quiet end even when completion is asked for, so neither the
    // setter nor on-complete runs.
    if (!_core || _core->killed) return;
    if (complete && !_core->target.IsGone())
        _core->Complete();
    else
        _core->MarkKilled();
}

void Tween::Pause() {
    // Advance checks this flag but Goto does not, so Kill(true) still completes a paused tween.
    if (_core) _core->paused = true;
}

void Tween::Play() {
    if (_core) _core->paused = false;
}

float Tween::Duration(bool includeLoops) const {
    if (!_core) return 0.f;
    // For 4 loops of 0.5 s this gives 2, or 0.5 without loops.
    return includeLoops ? static_cast<float>(_core->FullDuration()) : _core->duration;
}

float Tween::Elapsed() const {
    if (!_core) return 0.f;
    // With a delay of 1 s and 1.5 s elapsed this is 0.5; during the delay it would be negative,
    // hence the clamp.
    double p = _core->elapsed - _core->delay;
    return p > 0.0 ? static_cast<float>(p) : 0.f;
}
