#pragma once
#include "match/GameManager.h"
#include "modes/AbstractFeature.h"

// A closer camera: sizes 15 to 20 instead of 20 to 30.
class FeatureZoom : public AbstractFeature {
protected:
    void OnApplyTesting() override {
        GameManager* gm = Game();
        if (!gm) return;
        gm->SetEnableNewZoom(true);
        gm->SetZoomValues();
    }
};
