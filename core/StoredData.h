#pragma once
#include <optional>
#include <string>

#include "core/types/Color.h"

// Every key the game keeps in the settings store, with its encoding. Owners read and write
// through these names so that every part of the game, and every existing install, agrees.
struct StoredData {
    // Match core.
    static inline const std::string COINS = "COINS";                                      // int
    static inline const std::string PLAYER_PREFS_BEST_SCORE = "PLAYER_PREFS_BEST_SCORE";  // float, percent
    static inline const std::string PLAYER_PREFS_VIBRATION = "PLAYER_PREFS_VIBRATION";    // flag, absent = on
    static inline const std::string PLAYER_PREFS_LEVEL_GAME_COUNT_ =
        "PLAYER_PREFS_LEVEL_GAME_COUNT_";  // + m_Order

    // Maps mode (families: the map index appended with no separator of their own).
    static inline const std::string PLAYER_PREFS_BEST_FOR_LEVEL_ = "PLAYER_PREFS_BEST_FOR_LEVEL_";  // float
    static inline const std::string PLAYER_PREFS_COLOR_FOR_LEVEL = "PLAYER_PREFS_COLOR_FOR_LEVEL";  // colour
    static inline const std::string PLAYER_PREFS_COLORSHADOW_FOR_LEVEL = "PLAYER_PREFS_COLORSHADOW_FOR_LEVEL";
    static inline const std::string PLAYER_PREFS_UNLOCKED_LEVEL_ =
        "PLAYER_PREFS_UNLOCKED_LEVEL_";  // presence
    static inline const std::string PLAYER_PREFS_LAST_UNLOCKED_LEVEL =
        "PLAYER_PREFS_LAST_UNLOCKED_LEVEL";  // int

    // Names, skins, achievements.
    static inline const std::string PLAYER_PREFS_PLAYER_NAME = "PLAYER_PREFS_PLAYER_NAME";  // text
    static inline const std::string UNLOCKED_SKIN_ = "UNLOCKED_SKIN_";    // + skin id, presence
    static inline const std::string CURRENT_SKIN = "CURRENT_SKIN";        // text, skin id
    static inline const std::string ACHIEVEMENT_VALIDATED_SUFFIX = "_v";  // id + "_v", date
    static inline const std::string LastConnection = "LastConnection";    // date and time

    // Screens and services.
    static inline const std::string isFirstEnter = "isFirstEnter";        // int, 1 once the tutorial closed
    static inline const std::string screenshotPaths = "screenshotPaths";  // path list (JSON record)
    static inline const std::string lang = "lang";                        // "zh" or "en"
    static inline const std::string music = "music";                      // int, 1 on, 0 off

    // Legacy and the maker's kit.
    static inline const std::string first_launch = "first_launch";
    static inline const std::string Brassfen_AppLaunchCount = "Brassfen_AppLaunchCount";

    // Family keys.
    static std::string LevelGameCount(int order) {
        return PLAYER_PREFS_LEVEL_GAME_COUNT_ + std::to_string(order);
    }
    static std::string BestForLevel(int index) {
        return PLAYER_PREFS_BEST_FOR_LEVEL_ + std::to_string(index);
    }
    static std::string ColorForLevel(int index) {
        return PLAYER_PREFS_COLOR_FOR_LEVEL + std::to_string(index);
    }
    static std::string ColorShadowForLevel(int index) {
        return PLAYER_PREFS_COLORSHADOW_FOR_LEVEL + std::to_string(index);
    }
    static std::string UnlockedLevel(int index) {
        return PLAYER_PREFS_UNLOCKED_LEVEL_ + std::to_string(index);
    }
    static std::string UnlockedSkin(const std::string& skinId) { return UNLOCKED_SKIN_ + skinId; }
    static std::string AchievementValidated(const std::string& id) {
        return id + ACHIEVEMENT_VALIDATED_SUFFIX;
    }

    // Encodings.
    // A flag is an int: exactly 1 reads true; an absent key gives the reader's default.
    static bool GetFlag(const std::string& key, bool defaultValue);
    static void SetFlag(const std::string& key, bool value);
    // A presence flag is always written as 1; only its existence is ever tested.
    static void SetPresent(const std::string& key);
    static bool IsPresent(const std::string& key);
    // A stored share of the board in percent: a value that is not a number from 0 to 100 reads as
    // 0, with a warning (the store keeps it until a real result replaces it).
    static float GetShare(const std::string& key);
    // A stored count (coins, games played): a negative one reads as 0, with a warning.
    static int GetCount(const std::string& key);
    // Colours are six upper-case hex digits RRGGBB (alpha dropped), read back as "#" + text.
    static void SetColor(const std::string& key, Color c);
    static std::optional<Color> GetColor(const std::string& key);
    // Dates: the current UTC time as text; short form "M/d/yyyy" or with the time "M/d/yyyy h:mm:ss tt".
    static std::string FormatShortDate(long long unixSeconds);
    static std::string FormatDateTime(long long unixSeconds);
    // Parses either form back to seconds since 1970 (UTC); nothing on malformed text.
    static std::optional<long long> ParseDate(const std::string& text);
};
