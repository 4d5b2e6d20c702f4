#pragma once
#include "match/GameManager.h"
#include "modes/AbstractFeature.h"

// The new cutting rule: captures cut rival zones and kill rivals caught inside.
class FeatureNewCutAlgo : public AbstractFeature {
protected:
    void OnApplyTesting() override {
        GameManager* gm = Game();
        if (!gm) return;
        gm->SetEnableNewCutAlgo(true);
    }
};
