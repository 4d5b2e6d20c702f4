/*
 * Keeps the list of running tweens and advances each once per frame. Killing only marks a tween;
 * Compact drops marked ones later, and never during a step, because the step loop walks the list
 * by index.
 */
#include "platform/tween/TweenRunner.h"

#include <algorithm>

#include "platform/scene/Time.h"

TweenRunner::~TweenRunner() {
    // The world is going away: everything still running ends quietly, handles stay valid.
    for (auto& t : _tweens)
        if (!t->killed) t->MarkKilled();
}

void TweenRunner::Add(std::shared_ptr<TweenCore> tween) {
    if (tween) _tweens.push_back(std::move(tween));
}

void TweenRunner::TweenStep() {
    const float dt = Time::deltaTime();
    const float realDt = Time::unscaledDeltaTime();
    _stepping = true;
    // The count is fixed up front, so tweens added by callbacks wait for the next frame.
    const size_t n = _tweens.size();
    for (size_t i = 0; i < n; ++i) {
        // A callback may add tweens (reallocating the list) or kill this one: hold it.
        std::shared_ptr<TweenCore> t = _tweens[i];
        // A tween joins this list when it is created; once nested, its sequence drives it, and
        // advancing it here too would play it twice.
        if (t->killed || t->nested) continue;
        t->Advance(t->ignoreTimeScale ? realDt : dt);
    }
    _stepping = false;
    Compact();
}

void TweenRunner::Compact() {
    std::erase_if(_tweens, [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->nested; });
}

int TweenRunner::ActiveCount() const {
    int n = 0;
    for (auto& t : _tweens) n += !t->killed && !t->nested;
    return n;
}

int TweenRunner::Kill(const void* targetKey, bool complete) {
    if (!targetKey) return 0;
    // Copy first: completing may fire callbacks that start new tweens.
    std::vector<std::shared_ptr<TweenCore>> hit;
    for (auto& t : _tweens)
        if (!t->killed && !t->nested && t->target.key == targetKey) hit.push_back(t);
    for (auto& t : hit) {
        if (complete)
            t->Complete();
        else
            t->MarkKilled();
    }
    // Shrinking the list during a step would leave the loop indexing past its end; the step
    // compacts when it is done.
    if (!_stepping) Compact();
    return static_cast<int>(hit.size());
}

bool TweenRunner::IsTweening(const void* targetKey) const {
    if (!targetKey) return false;
    return std::any_of(_tweens.begin(), _tweens.end(), [&](const std::shared_ptr<TweenCore>& t) {
        // A tween whose target is gone stays listed until its next step, but is not reported here.
        return !t->killed && !t->nested && t->target.key == targetKey && !t->target.IsGone();
    });
}

void TweenRunner::KillAll(bool complete) {
    std::vector<std::shared_ptr<TweenCore>> all;
    for (auto& t : _tweens)
        if (!t->killed && !t->nested) all.push_back(t);
    for (auto& t : all) {
        if (complete)
            t->Complete();
        else
            t->MarkKilled();
    }
    if (!_stepping) Compact();
}
