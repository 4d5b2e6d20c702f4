/*
 * Turns on its four switches, with coins but without achievements, then shows both home widgets
 * and applies the new layout, which needs its switch on first.
 */
#pragma once
#include "match/GameManager.h"
#include "modes/AbstractFeature.h"

// Skins bought with coins, on the alternative home screen.
class FeatureSkinCoins : public AbstractFeature {
protected:
    void OnApplyTesting() override {
        GameManager* gm = Game();
        if (!gm) return;
        gm->SetEnableSkins(true);
        gm->SetEnableFeedbacks(true);
        gm->SetEnableCoins(true);
        gm->SetEnableNewHome(true);
        ShowSkinButton();
        ShowCoinsCounter();
        SetNewHome();
    }
};
