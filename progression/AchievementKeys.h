#pragma once
#include <string>

// Keys of the achievement data store; the value's name is both the settings key and the event name.
enum class AchievementKeys {
    AllTimeScore = 0,
    GameScore = 1,
    ConsecutiveDays = 2,
    GamePlayed = 3,
    PlayedSkins = 4,
    UnlockedSkins = 5,
    Kill = 6,
    PacificScore = 7,
    Kingslayer = 8,
    Revive = 9,
    SecondsOutsideZone = 10,
    Multikill = 11,
    Example = 12,
};

const char* AchievementKeyName(AchievementKeys key);
