#pragma once
#include "match/GameManager.h"
#include "modes/AbstractFeature.h"

// Kills and captured area make participants grow, with level-up feedback.
class FeatureGrowingPlayer : public AbstractFeature {
protected:
    void OnApplyTesting() override {
        GameManager* gm = Game();
        if (!gm) return;
        gm->SetEnableLevelKill(true);
        gm->SetEnableLevelZone(true);
        gm->SetEnableFeedbacks(true);
    }
};
