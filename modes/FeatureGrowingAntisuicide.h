#pragma once
#include "match/GameManager.h"
#include "modes/AbstractFeature.h"

// Kills make participants grow; touching one's own trail no longer kills.
class FeatureGrowingAntisuicide : public AbstractFeature {
protected:
    void OnApplyTesting() override {
        GameManager* gm = Game();
        if (!gm) return;
        gm->SetEnableLevelKill(true);
        gm->SetEnableAntiSuicide(true);
    }
};
