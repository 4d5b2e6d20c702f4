#pragma once
#include <vector>

#include "core/MatchEvents.h"
#include "platform/scene/Scene.h"

class RVPanel;

// The game's sound effects: the human's captures, the rivals he cut, his death, the revive offer
// and each second of its count, a level gained, and a click for every button pressed.
class SoundEffects : public Component {
public:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    std::vector<MatchEvents::Subscription> _subscriptions;
    Ref<RVPanel> _rvPanel;
    int _offerSecond = -1;  // the number the offer showed last frame, -1 when not counting
};
