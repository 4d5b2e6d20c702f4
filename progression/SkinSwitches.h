#pragma once
#include <functional>

// The feature switches the skins and achievements read. The match lifecycle owns them and
// installs where they are read from; until it does (or without a match), every one is off.
class SkinSwitches {
public:
    // Bots may wear catalogue skins.
    static bool SkinsOn() { return Read(skins); }
    // Skins are bought with coins instead of earned by achievements.
    static bool CoinsOn() { return Read(coins); }
    // Achievements are fed and validate (never in maps games).
    static bool AchievementsOn() { return Read(achievements); }
    // Debug: every skin counts as owned.
    static bool AllSkinsOwned() { return Read(allOwned); }

    static inline std::function<bool()> skins;
    static inline std::function<bool()> coins;
    static inline std::function<bool()> achievements;
    static inline std::function<bool()> allOwned;

private:
    static bool Read(const std::function<bool()>& f) { return f && f(); }
};
