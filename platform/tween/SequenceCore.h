#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/TweenCore.h"

// A timeline of tweens and callbacks. It owns its children: they are played by it, not by the
// runner, and retire with it.
class SequenceCore : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    // Places a child tween or a callback at `at` seconds; the timeline grows to hold it.
    void InsertTween(double at, std::shared_ptr<TweenCore> tween);
    void InsertCallback(double at, std::function<void()> callback);
    // Makes the timeline at least this long (an interval at the end).
    void ExtendTo(double length);

    double Length() const { return duration; }
    // Where the last added piece starts (Join places the next one there).
    double lastStart = 0.0;

    void Rewind() override;
    void MarkKilled() override;

protected:
    void RenderAt(double p) override;

private:
    struct Entry {
        double start = 0.0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
    };
    // Plays the timeline of one loop from `from` to `to` (from < 0: before the very start).
    void Play(double from, double to);
    void RewindChildren();

    std::vector<Entry> _entries;  // by start time, insertion order among equals
    double _prev = -1.0;          // where the last render left the timeline in the current loop
    long long _loop = 0;
};
