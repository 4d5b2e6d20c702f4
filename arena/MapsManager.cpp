/*
 * Keeps track of which authored map is being played, along with each map's best share, colours and
 * unlock state in the stored settings. A level is an index into the sorted list, and -1 means no
 * authored map is selected. SetCurrentLevel switches the board and tells the rest of the game,
 * while the getters and unlock methods work from the current index.
 */
#include "arena/MapsManager.h"

#include <algorithm>
#include <string>

#include "arena/Playground.h"
#include "core/MatchEvent.h"
#include "core/MatchEvents.h"
#include "core/StoredData.h"
#include "platform/log/Log.h"
#include "platform/storage/Settings.h"

void MapsManager::Awake() {
    // The first manager keeps the role; a later one returns here before its list is sorted.
    if (Instance) return;
    Instance = this;
    // Stored bests, colours and unlocks are keyed by position in this sorted list, so inserting or
    // reordering maps shifts which map they belong to.
    std::stable_sort(references.Levels.begin(), references.Levels.end(),
                     [](const auto& a, const auto& b) { return a->m_Order < b->m_Order; });
    _currentLevel = -1;
}

void MapsManager::OnDestroy() {
    // A duplicate being destroyed must not clear the manager in use.
    if (Instance.get() == this) Instance.reset();
}

// Null when no map is selected, so callers must check the result.
MapDatas* MapsManager::GetCurrentLevel() const {
    if (_currentLevel < 0 || _currentLevel >= static_cast<int>(references.Levels.size())) return nullptr;
    return references.Levels[static_cast<size_t>(_currentLevel)].get();
}

void MapsManager::SetCurrentLevel(int level) {
    if (level == _currentLevel) return;
    // -1 is accepted, as it goes back to playing without an authored map.
    if (level < -1 || level >= static_cast<int>(references.Levels.size())) {
        Log::Warning("MapsManager => no map " + std::to_string(level) + " (there are " +
                     std::to_string(references.Levels.size()) + "); the current map stays");
        return;
    }
    // Set before the events and the board generation, so that code asking for the current level
    // during them gets the new one. NewBoard comes last, after GenerateNewLevel has been called.
    _currentLevel = level;
    MatchEvents::Raise(MatchEvent::LevelChanged{level});
    if (Playground::Instance) Playground::Instance->GenerateNewLevel();
    MatchEvents::Raise(MatchEvent::NewBoard{});
}

void MapsManager::SetBestForCurrentLevel(float best, Color color, Color colorShadow) {
    Settings::SetFloat(StoredData::BestForLevel(_currentLevel), best);
    StoredData::SetColor(StoredData::ColorForLevel(_currentLevel), color);
    StoredData::SetColor(StoredData::ColorShadowForLevel(_currentLevel), colorShadow);
}

float MapsManager::GetBestForCurrentLevel() const {
    // Without a selected map the best comes from the general score entry, not from a per-map one.
    if (_currentLevel == -1) return StoredData::GetShare(StoredData::PLAYER_PREFS_BEST_SCORE);
    return GetBestForLevel(_currentLevel);
}

float MapsManager::GetBestForLevel(int index) {
    return StoredData::GetShare(StoredData::BestForLevel(index));
}

Color MapsManager::GetBestColorForLevel(int index) {
    return StoredData::GetColor(StoredData::ColorForLevel(index)).value_or(Color::white());
}

Color MapsManager::GetBestColorShadowForLevel(int index) {
    return StoredData::GetColor(StoredData::ColorShadowForLevel(index)).value_or(Color::white());
}

float MapsManager::GetCurrentMapSizeScreen() const {
    MapDatas* m = GetCurrentLevel();
    return m ? m->m_ScreenSize : 0.f;
}

bool MapsManager::CheckNextLevelUnlock(float best) const {
    MapDatas* m = GetCurrentLevel();
    // Without a selected map there is no next one to earn. Otherwise a result on map 2 is measured
    // against the threshold of map 3, and a map already unlocked gives false, so it is not
    // announced twice.
    if (!m) return false;
    // The threshold comes from the map's place in the list, not from what the level list last
    // wrote: a match played before the list was ever shown must unlock the same way.
    return !Settings::HasKey(StoredData::UnlockedLevel(_currentLevel + 1)) &&
           best >= UnlockThreshold(_currentLevel + 1);
}

bool MapsManager::IsNextLevelUnlocked() const {
    return Settings::HasKey(StoredData::UnlockedLevel(_currentLevel + 1));
}

void MapsManager::UnlockNextLevel() {
    int next = _currentLevel + 1;
    // On the last map nothing changes: with five maps and level 4 current, next is 5, which is
    // past the end.
    if (next < 0 || next >= static_cast<int>(references.Levels.size())) return;
    NextLevel = references.Levels[static_cast<size_t>(next)];
    // Only the key's presence counts as unlocked, which is what the HasKey checks above look for.
    StoredData::SetPresent(StoredData::UnlockedLevel(next));
    Settings::SetInt(StoredData::PLAYER_PREFS_LAST_UNLOCKED_LEVEL, next);
}

int MapsManager::LastUnlockLevel() {
    // Gives 0, the first map, when nothing has been unlocked yet.
    return Settings::GetInt(StoredData::PLAYER_PREFS_LAST_UNLOCKED_LEVEL, 0);
}
