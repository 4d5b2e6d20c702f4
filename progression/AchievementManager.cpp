#include "progression/AchievementManager.h"

#include "core/GameManager.h"
#include "platform/storage/Settings.h"

const char* AchievementKeyName(AchievementKeys key) {
    switch (key) {
        case AchievementKeys::AllTimeScore: return "AllTimeScore";
        case AchievementKeys::GameScore: return "GameScore";
        case AchievementKeys::ConsecutiveDays: return "ConsecutiveDays";
        case AchievementKeys::GamePlayed: return "GamePlayed";
        case AchievementKeys::PlayedSkins: return "PlayedSkins";
        case AchievementKeys::UnlockedSkins: return "UnlockedSkins";
        case AchievementKeys::Kill: return "Kill";
        case AchievementKeys::PacificScore: return "PacificScore";
        case AchievementKeys::Kingslayer: return "Kingslayer";
        case AchievementKeys::Revive: return "Revive";
        case AchievementKeys::SecondsOutsideZone: return "SecondsOutsideZone";
        case AchievementKeys::Multikill: return "Multikill";
        case AchievementKeys::Example: return "Example";
    }
    return "";
}

bool AchievementManager::Recording() { return !GameManager::instance || GameManager::instance->EnableAchievements(); }

void AchievementManager::SetPersistentData(AchievementKeys key, int value, bool best) {
    if (!Recording()) return;
    const char* name = AchievementKeyName(key);
    if (best && Settings::GetInt(name, 0) >= value) return;
    Settings::SetInt(name, value);
}

void AchievementManager::IncrementPersistentData(AchievementKeys key, int amount) {
    if (!Recording()) return;
    const char* name = AchievementKeyName(key);
    Settings::SetInt(name, Settings::GetInt(name, 0) + amount);
}

int AchievementManager::GetData(AchievementKeys key) const { return Settings::GetInt(AchievementKeyName(key), 0); }
