#pragma once
#include "core/GameSettings.h"

// The feature switches the skins and achievements read, from the match's settings record; without
// a match every one is off.
class SkinSwitches {
public:
    // Bots may wear catalogue skins.
    static bool SkinsOn() { return GameSettings::On(&GameSettings::EnableSkins); }
    // Skins are bought with coins instead of earned by achievements.
    static bool CoinsOn() { return GameSettings::On(&GameSettings::EnableCoins); }
    // Achievements are fed and validate (never in maps games).
    static bool AchievementsOn() { return GameSettings::On(&GameSettings::EnableAchievements); }
    // Debug: every skin counts as owned.
    static bool AllSkinsOwned() { return GameSettings::On(&GameSettings::UnlockSkins); }
};
