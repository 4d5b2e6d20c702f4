#pragma once
#include <string>

#include "progression/Achievement.h"

// Most kills during one trip outside the zone.
class Multikill : public Achievement {
public:
    std::string ClassName() const override { return "Multikill"; }
    int GetRealCurrentState() const override { return Data(AchievementKeys::Multikill); }
    std::string GetStringCurrentState() const override { return std::to_string(GetRealCurrentState()); }
};
