/*
 * Keeps the steps sorted by start time and plays them by position. RenderAt turns a position into
 * a loop number and a local time, finishes the loops passed on the way, and lets Play move from
 * _prev to the new local time. _prev is the local time last played; -1 means that nothing of this
 * loop has been played, which lets callbacks at time 0 fire. Callbacks can kill the sequence, so
 * killed is checked between steps.
 */
#include "platform/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>

void SequenceCore::InsertTween(double at, std::shared_ptr<TweenCore> tween) {
    if (at < 0.0) at = 0.0;
    double end = at + tween->Span();
    // upper_bound places a step behind those with the same start, so equal starts play in the
    // order they were added.
    auto pos = std::upper_bound(_entries.begin(), _entries.end(), at,
                                [](double t, const Entry& e) { return t < e.start; });
    _entries.insert(pos, Entry{at, std::move(tween), {}});
    if (end > duration) duration = static_cast<float>(end);
    lastStart = at;
}

void SequenceCore::InsertCallback(double at, std::function<void()> callback) {
    if (at < 0.0) at = 0.0;
    auto pos = std::upper_bound(_entries.begin(), _entries.end(), at,
                                [](double t, const Entry& e) { return t < e.start; });
    _entries.insert(pos, Entry{at, nullptr, std::move(callback)});
    if (at > duration) duration = static_cast<float>(at);
    lastStart = at;
}

void SequenceCore::ExtendTo(double length) {
    if (length > duration) duration = static_cast<float>(length);
}

void SequenceCore::MarkKilled() {
    TweenCore::MarkKilled();
    for (auto& e : _entries)
        if (e.tween && !e.tween->killed) e.tween->MarkKilled();
}

void SequenceCore::Rewind() {
    RewindChildren();
    _prev = -1.0;
    _loop = 0;
    completed = false;
}

// Goes from last to first, so that the earliest child has the final word on a property several
// children share.
void SequenceCore::RewindChildren() {
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it)
        if (it->tween && !it->tween->killed) it->tween->Rewind();
}

void SequenceCore::RenderAt(double p) {
    const double d = duration;
    if (d <= 0.0) {
        // Only callbacks at time 0: they run once.
        if (_prev < 0.0) {
            Play(-1.0, 0.0);
            _prev = 0.0;
        }
        return;
    }
    // With d = 2, p = 5 gives loop 2 and local time 1.
    long long loop = static_cast<long long>(std::floor(p / d));
    double local = p - static_cast<double>(loop) * d;
    double full = FullDuration();
    // At the very end the division gives one loop too many. With d = 2, three loops and a full
    // length of 6, p = 6 gives loop 3 at 0, corrected to loop 2 at 2.
    if (full != kForever && p >= full) {
        loop = loops - 1;
        local = d;
    }
    auto reversed = [&](long long l) { return loopType == LoopType::Yoyo && (l % 2) == 1; };

    if (loop < _loop) {
        _loop = loop;  // played backwards across a loop: just follow
    }
    // A long frame can pass several loops; each is played to its end, so its callbacks are not
    // lost.
    while (_loop < loop) {
        // Finish the loop under way before starting the next one.
        double loopEnd = reversed(_loop) ? 0.0 : d;
        Play(_prev, loopEnd);
        if (killed) return;
        ++_loop;
        if (loopType == LoopType::Restart) {
            RewindChildren();
            if (killed) return;
            // Lets callbacks at time 0 fire again in the new loop.
            _prev = -1.0;
        } else {
            _prev = loopEnd;
        }
    }
    // On the way back with d = 2, a local time of 0.5 becomes 1.5.
    if (reversed(loop)) local = d - local;
    Play(_prev, local);
    if (!killed) _prev = local;
}

void SequenceCore::Play(double from, double to) {
    // A callback may kill this sequence (and its children) at any point: check after each piece.
    if (to >= from) {
        for (size_t i = 0; i < _entries.size() && !killed; ++i) {
            const Entry& e = _entries[i];
            if (e.start > to) break;
            if (!e.tween) {
                // The start must lie after from and not after to, so a callback at 1 fires in the
                // step 0.9 to 1 and not again in 1 to 1.1.
                if (from < e.start) {
                    // Copied so that the function outlives its entry if the call changes the list.
                    auto cb = e.callback;
                    if (cb) cb();
                }
                continue;
            }
            if (e.tween->killed) continue;
            double end = e.start + e.tween->Span();
            // A child whose end was jumped over is not completed yet and still gets its last Goto.
            if (from >= 0.0 && from >= end && e.tween->completed) continue;  // done earlier
            auto child = e.tween;
            // Held at the child's span: with start 1, span 0.5 and to = 2, it goes to 0.5.
            child->Goto(std::min(to - e.start, end - e.start));
        }
    } else {
        for (size_t k = _entries.size(); k-- > 0 && !killed;) {
            // A callback may have shortened the list.
            if (k >= _entries.size()) continue;
            const Entry& e = _entries[k];
            if (!e.tween) {
                if (to <= e.start && e.start < from) {
                    auto cb = e.callback;
                    if (cb) cb();
                }
                continue;
            }
            if (e.tween->killed) continue;
            if (from <= e.start) continue;  // not reached yet on the way back
            double end = e.start + e.tween->Span();
            if (to >= end) continue;  // still past its end
            auto child = e.tween;
            // When the step lands before the child's start, the child is left at its beginning.
            child->Goto(std::max(to - e.start, 0.0));
        }
    }
}
