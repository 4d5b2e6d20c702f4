#pragma once
#include "match/GameManager.h"
#include "modes/AbstractFeature.h"

// Kills make participants grow and speed up.
class FeatureGrowingWithSpeed : public AbstractFeature {
protected:
    void OnApplyTesting() override {
        GameManager* gm = Game();
        if (!gm) return;
        gm->SetEnableLevelKill(true);
    }
};
