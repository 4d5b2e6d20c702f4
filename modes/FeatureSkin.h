#pragma once
#include "match/GameManager.h"
#include "modes/AbstractFeature.h"

// Skins unlocked by achievements, on the alternative home screen.
class FeatureSkin : public AbstractFeature {
protected:
    void OnApplyTesting() override {
        GameManager* gm = Game();
        if (!gm) return;
        gm->SetEnableSkins(true);
        gm->SetEnableAchievements(true);
        gm->SetEnableFeedbacks(true);
        gm->SetEnableNewHome(true);
        ShowSkinButton();
        SetNewHome();
    }
};
