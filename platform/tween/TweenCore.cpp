/*
 * Turns elapsed time into a rendered position. Advance adds the frame's time and calls Goto, which
 * takes off the delay, captures the start values once, renders and fires the callbacks. Rendering
 * and callbacks may kill the tween, so the killed flag is tested again after each of them.
 */
#include "platform/tween/TweenCore.h"

#include <cmath>

double TweenCore::FullDuration() const {
    // An endless tween of zero length counts as 0 long, so it ends at once and Complete never
    // divides by zero.
    if (loops < 0) return duration > 0.f ? kForever : 0.0;
    return static_cast<double>(duration) * loops;
}

void TweenCore::Fire(const std::shared_ptr<std::function<void()>>& callback) {
    if (!callback || !*callback) return;
    // Holding a copy keeps the function alive if the callback replaces itself.
    auto keep = callback;
    (*keep)();
}

void TweenCore::Advance(float dt) {
    if (killed || paused) return;
    if (target.IsGone()) {
        MarkKilled();
        return;
    }
    elapsed += dt;
    Goto(elapsed);
    if (completed && !killed) MarkKilled();
}

void TweenCore::Goto(double t) {
    if (killed) return;
    if (target.IsGone()) {
        MarkKilled();
        return;
    }
    double p = t - delay;
    if (p < 0.0) {
        // Played backwards past its start (a yoyo sequence): back to the start values.
        if (started) RenderAt(0.0);
        completed = false;
        return;
    }
    if (!started) {
        started = true;
        Startup();
        if (killed) return;
    }
    double full = FullDuration();
    bool atEnd = full != kForever && p >= full - kTimeSlack;
    // A frame that overshoots is pulled back: 0.52 s into a 0.5 s tween renders at 0.5.
    RenderAt(atEnd ? full : p);
    if (killed) return;
    Fire(onUpdate);
    if (killed) return;
    if (!atEnd) {
        completed = false;
    } else if (!completed) {
        // Set before firing, so a callback that completes the tween again cannot fire on-complete
        // twice.
        completed = true;
        Fire(onComplete);
    }
}

void TweenCore::Rewind() {
    if (started) RenderAt(0.0);
    completed = false;
}

void TweenCore::Complete() {
    if (killed || _completing) return;
    _completing = true;
    if (FullDuration() == kForever) {
        // Endless loops: finish the loop under way.
        double p = nested ? 0.0 : std::fmax(0.0, elapsed - delay);
        loops = static_cast<int>(std::floor(p / duration)) + 1;
    }
    double end = delay + FullDuration();
    if (!nested) elapsed = end;
    Goto(end);
    _completing = false;
    if (!killed) MarkKilled();
}

float TweenCore::EasedProgressAt(double p) const {
    if (duration <= 0.f) return 1.f;
    double d = duration;
    double loop = std::floor(p / d);
    double local = p - loop * d;
    double full = FullDuration();
    // At the very end floor gives one loop too many: 3 loops of 2 s at p = 6 yield loop 3, local
    // 0. This makes it loop 2, local 2.
    if (full != kForever && p >= full) {
        loop = loops - 1;
        local = d;
    }
    float x = static_cast<float>(local / d);
    if (loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0) x = 1.f - x;
    return EaseFunction(ease, x, overshoot, period);
}
