#pragma once
#include <functional>
#include <limits>
#include <memory>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenTarget.h"

enum class LoopType {
    Restart,  // every loop starts again from the start value
    Yoyo,     // every other loop plays backwards
};

// The state of one tween (a value tween, a sequence or a bare timer) behind the Tween handles.
// Game code uses Tween and Sequence; this is what they share with the runner.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Completion is judged with this slack, so that 3 frames of 0.1 s finish a 0.3 s tween.
    static constexpr double kTimeSlack = 1e-5;
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    // Settings.
    float duration = 0.f;  // one loop, seconds
    float delay = 0.f;
    Ease ease = kDefaultEase;
    float overshoot = -1.f;  // the curve's usual value
    float period = 0.f;
    int loops = 1;  // < 0: forever
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    TweenTarget target;
    std::shared_ptr<std::function<void()>> onUpdate;
    std::shared_ptr<std::function<void()>> onComplete;

    // State.
    bool killed = false;  // no longer active; nothing will happen to it any more
    bool paused = false;
    bool nested = false;     // owned and driven by a sequence
    bool started = false;    // its delay has run out and its start values are captured
    bool completed = false;  // sits at its end (for a nested tween: since its sequence last rewound it)
    double elapsed = 0.0;    // top level only: time played, delay included

    // Length of all loops, without the delay (kForever for endless loops).
    double FullDuration() const;
    // Delay plus all loops: the room a nested tween takes in its sequence.
    double Span() const { return delay + FullDuration(); }

    // Top level: advances by one frame's time, and retires the tween once it has completed.
    void Advance(float dt);
    // Shows the tween at `t` seconds after it was started, delay included; fires on-update, and
    // on-complete when it reaches its end.
    void Goto(double t);
    // Back to the start values (a restarting sequence loop); fires nothing.
    virtual void Rewind();
    // Jumps to the end, fires what it passes and on-complete, then retires.
    void Complete();
    // Retires quietly. A sequence takes its children with it.
    virtual void MarkKilled() { killed = true; }

protected:
    // Captures the start values when the tween begins (after its delay).
    virtual void Startup() {}
    // Shows position `p` seconds into the loops, 0 <= p <= FullDuration().
    virtual void RenderAt(double /*p*/) {}

    // Progress inside the current loop, 0..1, with yoyo loops turned around; eased.
    float EasedProgressAt(double p) const;

private:
    static void Fire(const std::shared_ptr<std::function<void()>>& callback);
    bool _completing = false;
};
