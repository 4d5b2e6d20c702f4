/*
 * The switch set here is a negative one: passing true takes the crown away.
 */
#pragma once
#include "match/GameManager.h"
#include "modes/AbstractFeature.h"

// Nobody wears the crown.
class FeatureWithoutCrown : public AbstractFeature {
protected:
    void OnApplyTesting() override {
        GameManager* gm = Game();
        if (!gm) return;
        gm->SetCrownDisabled(true);
    }
};
