#pragma once
#include "modes/AbstractFeature.h"

// The banner variant: it sets no switch, and the banner's height needs no adjustment.
class FeatureBanner : public AbstractFeature {
public:
    void OnBannerDisplayed(float /*height*/) {}

protected:
    void OnApplyTesting() override {}
};
