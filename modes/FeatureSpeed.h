/*
 * Turns the fast-speed switch on, then has GameManager recompute its speeds, in that order.
 */
#pragma once
#include "match/GameManager.h"
#include "modes/AbstractFeature.h"

// Fast speeds.
class FeatureSpeed : public AbstractFeature {
protected:
    void OnApplyTesting() override {
        GameManager* gm = Game();
        if (!gm) return;
        gm->SetEnableSpeed(true);
        gm->SetSpeedValues();
    }
};
