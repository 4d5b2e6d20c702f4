#pragma once
#include <functional>
#include <memory>

#include "platform/tween/SequenceCore.h"
#include "platform/tween/Tween.h"

// A timeline of tweens, intervals and callbacks, played as one tween. It owns what is added to
// it: the children are no longer played on their own, and killing the sequence kills them. Build
// it in one go, before its first frame; a child starts from whatever value its property holds when
// the timeline reaches it.
//
//   _anim = Sequence::Create()
//               .Append(Tweens::LocalMoveZ(t, 0.f, 0.25f))
//               .AppendCallback([this] { _zone->SetPlayerStartShadow(false); })
//               .Append(Tweens::Scale(t, {1.2f, 1.2f, 0.5f}, 0.1f))
//               .AppendInterval(2.f)
//               .OnComplete([this] { _started = true; });
//
// The sequence's own ease is Linear (its children keep theirs).
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    // After everything added so far.
    Sequence& Append(const Tween& tween);
    // At the same time as the last thing added.
    Sequence& Join(const Tween& tween);
    // At `atTime` seconds into the timeline.
    Sequence& Insert(float atTime, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

    // The Tween settings, returning the sequence so that building can go on.
    Sequence& SetEase(Ease ease) { return Self(Tween::SetEase(ease)); }
    Sequence& SetDelay(float seconds) { return Self(Tween::SetDelay(seconds)); }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Self(Tween::SetLoops(loops, type));
    }
    Sequence& SetTarget(TweenTarget target) { return Self(Tween::SetTarget(std::move(target))); }
    Sequence& SetIgnoreTimeScale(bool ignore = true) { return Self(Tween::SetIgnoreTimeScale(ignore)); }
    Sequence& OnUpdate(std::function<void()> callback) { return Self(Tween::OnUpdate(std::move(callback))); }
    Sequence& OnComplete(std::function<void()> callback) {
        return Self(Tween::OnComplete(std::move(callback)));
    }

private:
    explicit Sequence(std::shared_ptr<SequenceCore> core) : Tween(std::move(core)) {}
    Sequence& Self(Tween&) { return *this; }
    SequenceCore* Timeline(const char* what) const;
    bool Adopt(const Tween& tween, const char* what) const;
};
