/*
 * Turns the medium-speed switch on, then has GameManager recompute its speeds, in that order.
 */
#pragma once
#include "match/GameManager.h"
#include "modes/AbstractFeature.h"

// Medium speeds.
class FeatureMediumSpeed : public AbstractFeature {
protected:
    void OnApplyTesting() override {
        GameManager* gm = Game();
        if (!gm) return;
        gm->SetEnableMediumSpeed(true);
        gm->SetSpeedValues();
    }
};
