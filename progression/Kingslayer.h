#pragma once
#include <string>

#include "progression/Achievement.h"

// The king fell to the player.
class Kingslayer : public Achievement {
public:
    std::string ClassName() const override { return "Kingslayer"; }
    int GetRealCurrentState() const override { return Data(AchievementKeys::Kingslayer); }
};
