/*
 * Applying the variant sets a single GameManager switch; without a GameManager nothing is set.
 */
#pragma once
#include "match/GameManager.h"
#include "modes/AbstractFeature.h"

// Offers the maps mode.
class FeatureMaps : public AbstractFeature {
protected:
    void OnApplyTesting() override {
        GameManager* gm = Game();
        if (!gm) return;
        gm->SetEnableMaps(true);
    }
};
