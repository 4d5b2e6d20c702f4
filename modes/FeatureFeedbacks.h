/*
 * Applying the variant turns on the feedback switch alone; without a GameManager it does nothing.
 */
#pragma once
#include "match/GameManager.h"
#include "modes/AbstractFeature.h"

// Level-up feedback on experience gain.
class FeatureFeedbacks : public AbstractFeature {
protected:
    void OnApplyTesting() override {
        GameManager* gm = Game();
        if (!gm) return;
        gm->SetEnableFeedbacks(true);
    }
};
