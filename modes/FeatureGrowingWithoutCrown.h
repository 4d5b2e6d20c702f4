#pragma once
#include "match/GameManager.h"
#include "modes/AbstractFeature.h"

// Kills make participants grow; nobody wears the crown.
class FeatureGrowingWithoutCrown : public AbstractFeature {
protected:
    void OnApplyTesting() override {
        GameManager* gm = Game();
        if (!gm) return;
        gm->SetEnableLevelKill(true);
        gm->SetCrownDisabled(true);
    }
};
