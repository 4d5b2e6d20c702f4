#pragma once
#include "match/GameManager.h"
#include "modes/AbstractFeature.h"

// Only kills make participants grow, with level-up feedback.
class FeatureGrowingPlayerKillOnly : public AbstractFeature {
protected:
    void OnApplyTesting() override {
        GameManager* gm = Game();
        if (!gm) return;
        gm->SetEnableLevelKill(true);
        gm->SetEnableFeedbacks(true);
    }
};
