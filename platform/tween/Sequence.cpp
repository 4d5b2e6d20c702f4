/*
 * Builds a timeline step by step. Each building call first asks Timeline whether the sequence can
 * still be changed, and for a tween also asks Adopt whether it is free to take; only then does the
 * SequenceCore insert the step. A refused call changes nothing in the timeline and still returns
 * the sequence, so a chain of calls goes on.
 */
#include "platform/tween/Sequence.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/tween/TweenRunner.h"

Sequence Sequence::Create() {
    auto core = std::make_shared<SequenceCore>();
    // Handed to the runner while still empty, so the steps must be added before started is set.
    TweenRunner::Get().Add(core);
    return Sequence(core);
}

SequenceCore* Sequence::Timeline(const char* what) const {
    if (!_core) {
        Log::Warning(std::string("Sequence::") + what + ": empty sequence handle (use Sequence::Create)");
        return nullptr;
    }
    if (_core->killed) return nullptr;  // building on a killed sequence does nothing
    if (_core->started) {
        Log::Warning(std::string("Sequence::") + what + ": the sequence is already playing; ignored");
        return nullptr;
    }
    // The cast holds because the constructor that fills _core takes a SequenceCore.
    return static_cast<SequenceCore*>(_core.get());
}

bool Sequence::Adopt(const Tween& tween, const char* what) const {
    TweenCore* child = tween.Core().get();
    if (!child || child->killed) return false;  // e.g. a shortcut on a missing transform: nothing to add
    // Refusing its own core keeps a sequence from containing itself.
    if (child == _core.get() || child->nested || child->started || child->elapsed > 0.0) {
        Log::Warning(std::string("Sequence::") + what +
                     ": the tween is already playing or in a sequence; not added");
        return false;
    }
    // An endless child would have no end after which the next step could be placed.
    if (child->loops < 0) {
        Log::Warning(std::string("Sequence::") + what + ": endless loops inside a sequence; playing once");
        child->loops = 1;
    }
    child->nested = true;  // the runner drops it; the sequence plays it from now on
    return true;
}

Sequence& Sequence::Append(const Tween& tween) {
    // Timeline goes first so that a refused sequence does not mark the tween as nested, which
    // would leave it with nobody to play it.
    if (SequenceCore* s = Timeline("Append"))
        if (Adopt(tween, "Append")) s->InsertTween(s->Length(), tween.Core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // After a 0.25 s tween appended at 0, this starts at 0 too, not at 0.25.
    if (SequenceCore* s = Timeline("Join"))
        if (Adopt(tween, "Join")) s->InsertTween(s->lastStart, tween.Core());
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    if (SequenceCore* s = Timeline("Insert"))
        if (Adopt(tween, "Insert")) s->InsertTween(atTime, tween.Core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceCore* s = Timeline("AppendInterval")) {
        // Written as a negation so that NaN is refused as well.
        if (!(seconds >= 0.f)) {
            Log::Warning("Sequence::AppendInterval: negative interval ignored");
            return *this;
        }
        // Set before the timeline grows, so a Join after the interval starts together with it.
        // With a length of 1 and an interval of 2, lastStart is 1 and the new length 3.
        s->lastStart = s->Length();
        s->ExtendTo(s->Length() + seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // An empty callback is skipped without a warning.
    if (SequenceCore* s = Timeline("AppendCallback"))
        if (callback) s->InsertCallback(s->Length(), std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (SequenceCore* s = Timeline("InsertCallback"))
        if (callback) s->InsertCallback(atTime, std::move(callback));
    return *this;
}
