#pragma once
#include "match/GameManager.h"
#include "modes/FeatureSkin.h"

// The skin variant, and kills make participants grow.
class FeatureSkinGrowing : public FeatureSkin {
protected:
    void OnApplyTesting() override {
        FeatureSkin::OnApplyTesting();
        // After the home adjustment, which growth does not move.
        if (GameManager* gm = Game()) gm->SetEnableLevelKill(true);
    }
};
