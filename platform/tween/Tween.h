#pragma once
#include <functional>
#include <memory>

#include "core/types/Color.h"
#include "core/types/Quaternion.h"
#include "core/types/Vector3.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenTarget.h"

// A handle to a running tween. Cheap to copy and safe to keep after the tween has ended (it then
// reads as inactive and every call on it does nothing). An empty handle means "no tween".
//
//   _tween.Kill();
//   _tween = Tween::To([this] { return _size; }, [this](float v) { _size = v; }, 30.f, 0.5f)
//                .SetEase(Ease::OutBack)
//                .OnComplete([this] { _ready = true; });
//
// A tween starts playing at once and is advanced in the frame's tween phase by game time; the
// first frame that sees it is the frame it was created in (or the next one, when created from a
// tween callback). Unless told otherwise it uses kDefaultEase (OutQuad) and is retired when it
// completes.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

    // A value between a getter and a setter. The optional target ends the tween quietly (no
    // callback) once it is destroyed; it is also the key for Tweens::Kill(target).
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                    float duration);
    static Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                    Quaternion end, float duration);
    static Tween To(TweenTarget target, std::function<float()> getter, std::function<void(float)> setter,
                    float end, float duration);
    static Tween To(TweenTarget target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    Vector3 end, float duration);
    static Tween To(TweenTarget target, std::function<Color()> getter, std::function<void(Color)> setter,
                    Color end, float duration);
    static Tween To(TweenTarget target, std::function<Quaternion()> getter,
                    std::function<void(Quaternion)> setter, Quaternion end, float duration);
    // A float from `from` to `to` handed to `onValue` every frame (nothing is read back).
    static Tween Value(std::function<void(float)> onValue, float from, float to, float duration);
    // Runs `callback` after `delay` seconds (a tween with no value).
    static Tween DelayedCall(float delay, std::function<void()> callback);

    // Settings; they return the handle so that they chain.
    Tween& SetEase(Ease ease);
    // Back eases: overshoot; elastic eases: amplitude and period.
    Tween& SetEase(Ease ease, float overshoot, float period = 0.f);
    Tween& SetDelay(float seconds);
    // loops < 0 plays forever (not inside a sequence).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetTarget(TweenTarget target);
    // Plays by real time, unaffected by the time scale (pause menus).
    Tween& SetIgnoreTimeScale(bool ignore = true);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    // Stops the tween. With `complete`, it first jumps to its end value and fires on-complete
    // (for a sequence: every callback it had not reached yet, then its own on-complete).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    // Not yet finished nor killed (a tween still waiting out its delay is active).
    bool IsActive() const { return _core && !_core->killed; }
    // Active and not paused.
    bool IsPlaying() const { return IsActive() && !_core->paused; }
    // Reached its end (and was retired by that, unless nested in a running sequence).
    bool IsComplete() const { return _core && _core->completed; }
    explicit operator bool() const { return IsActive(); }

    // One loop, or all loops (infinity for endless ones); the delay is not included.
    float Duration(bool includeLoops = true) const;
    float Delay() const { return _core ? _core->delay : 0.f; }
    Ease GetEase() const { return _core ? _core->ease : kDefaultEase; }
    // Time played past the delay (top-level tweens).
    float Elapsed() const;

    bool operator==(const Tween& o) const { return _core == o._core; }
    const std::shared_ptr<TweenCore>& Core() const { return _core; }

protected:
    std::shared_ptr<TweenCore> _core;
};
