#pragma once
#include <memory>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/tween/TweenCore.h"

// Steps every live top-level tween in the frame's tween phase, by game time (or real time for
// tweens that ignore the time scale). Tweens created during the step start with the next frame.
class TweenRunner : public EngineService {
public:
    ~TweenRunner() override;

    // The runner of the current engine (created on first use).
    static TweenRunner& Get() { return Engine::Service<TweenRunner>(); }

    void Add(std::shared_ptr<TweenCore> tween);
    void TweenStep() override;

    // Live top-level tweens and sequences (a sequence's children are not counted).
    int ActiveCount() const;
    // Kills every tween on this target (completing them first when asked); returns how many.
    int Kill(const void* targetKey, bool complete = false);
    bool IsTweening(const void* targetKey) const;
    void KillAll(bool complete = false);

private:
    void Compact();
    std::vector<std::shared_ptr<TweenCore>> _tweens;
    bool _stepping = false;
};
