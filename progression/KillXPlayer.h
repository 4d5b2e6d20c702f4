/*
 * Progress is the value stored under AchievementKeys::Kill, read through Data on each call.
 */
#pragma once
#include <string>

#include "progression/Achievement.h"

// Most kills in one match.
class KillXPlayer : public Achievement {
public:
    std::string ClassName() const override { return "KillXPlayer"; }
    int GetRealCurrentState() const override { return Data(AchievementKeys::Kill); }
};
