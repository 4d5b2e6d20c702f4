#pragma once
#include <string>

#include "progression/Achievement.h"

// Returns to the game after a break of more than a day.
class ConsecutiveDays : public Achievement {
public:
    std::string ClassName() const override { return "ConsecutiveDays"; }
    int GetRealCurrentState() const override { return Data(AchievementKeys::ConsecutiveDays); }
    std::string GetStringCurrentState() const override { return std::to_string(GetRealCurrentState()) + "d"; }
};
