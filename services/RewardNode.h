#pragma once
#include "platform/scene/Scene.h"

// Receives the Android side's report that a rewarded video was watched ("RewardSuccess" on the
// scene object carrying this component) and runs the pending reward. Lives for the whole process.
//
// It also holds the testers' wipe of every saved value. A lone Delete key did it at once, which a
// desktop keyboard makes far too easy (editing the name field, for one), so it now needs test
// mode, Ctrl+Shift+Delete, and the same keys again within kConfirmSeconds to confirm.
class RewardNode : public Component {
public:
    static constexpr float kConfirmSeconds = 3.f;

    RewardNode();
    void Start() override;
    void Update() override;

    void RewardSuccess();
    // True between the first Ctrl+Shift+Delete and its confirmation or expiry.
    bool EraseArmed() const { return _eraseArmedUntil >= 0.f; }

private:
    double _eraseArmedUntil = -1.0;
};
