/*
 * Reads its progress from the achievement data under the SecondsOutsideZone key and shows it with
 * an "s", so 42 reads "42s".
 */
#pragma once
#include <string>

#include "progression/Achievement.h"

// Longest trip outside the zone, in whole seconds.
class TimeOutsideZone : public Achievement {
public:
    std::string ClassName() const override { return "TimeOutsideZone"; }
    int GetRealCurrentState() const override { return Data(AchievementKeys::SecondsOutsideZone); }
    std::string GetStringCurrentState() const override { return std::to_string(GetRealCurrentState()) + "s"; }
};
