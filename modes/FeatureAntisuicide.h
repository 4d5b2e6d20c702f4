#pragma once
#include "match/GameManager.h"
#include "modes/AbstractFeature.h"

// Touching one's own trail no longer kills.
class FeatureAntisuicide : public AbstractFeature {
protected:
    void OnApplyTesting() override {
        GameManager* gm = Game();
        if (!gm) return;
        gm->SetEnableAntiSuicide(true);
    }
};
