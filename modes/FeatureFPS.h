#pragma once
#include "match/GameManager.h"
#include "modes/AbstractFeature.h"

// Runs at 30 frames per second instead of 60.
class FeatureFPS : public AbstractFeature {
protected:
    void OnApplyTesting() override {
        GameManager* gm = Game();
        if (!gm) return;
        gm->SetEnableLowFPS(true);
        gm->SetFPS();
    }
};
