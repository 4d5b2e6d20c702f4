/*
 * An achievement whose current state is read straight from the value under
 * AchievementKeys::Example.
 */
#pragma once
#include <string>

#include "progression/Achievement.h"

// The demo counter.
class ExampleAchievement : public Achievement {
public:
    std::string ClassName() const override { return "ExampleAchievement"; }
    int GetRealCurrentState() const override { return Data(AchievementKeys::Example); }
};
