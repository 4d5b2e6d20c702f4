#pragma once
#include "match/GameManager.h"
#include "modes/AbstractFeature.h"

// A cut trail burns at half speed.
class FeatureSlowerTrail : public AbstractFeature {
protected:
    void OnApplyTesting() override {
        GameManager* gm = Game();
        if (!gm) return;
        gm->SetEnableSlowTailBurn(true);
    }
};
