#pragma once
#include "match/GameManager.h"
#include "modes/AbstractFeature.h"

// Offers the collection screen of saved territory pictures.
class FeaturePokedex : public AbstractFeature {
protected:
    void OnApplyTesting() override {
        GameManager* gm = Game();
        if (!gm) return;
        gm->SetEnablePokedex(true);
    }
};
