/*
 * Progress is the value stored under AchievementKeys::Revive, read through Data when asked.
 */
#pragma once
#include <string>

#include "progression/Achievement.h"

// Revives taken.
class Revive : public Achievement {
public:
    std::string ClassName() const override { return "Revive"; }
    int GetRealCurrentState() const override { return Data(AchievementKeys::Revive); }
};
