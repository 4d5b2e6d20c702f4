#pragma once
#include <string>

#include "progression/Achievement.h"

// Best coverage in one match. The objective is in whole percent, the stored value in hundredths
// of a percent, so it is valid from objective x 100.
class MapXpc : public Achievement {
public:
    std::string ClassName() const override { return "MapXpc"; }
    int GetRealCurrentState() const override { return Data(Key()); }
    // Complete once validated.
    int GetCurrentState() const override {
        return IsValidated() ? GetObjective() * 100 : GetRealCurrentState();
    }
    // "50,34%".
    std::string GetStringCurrentState() const override;
    bool IsValid() const override { return GetCurrentState() >= GetObjective() * 100; }
    float GetPercent() const override;

protected:
    virtual AchievementKeys Key() const { return AchievementKeys::GameScore; }
};
