#pragma once
#include <memory>
#include <vector>

#include "arena/MapDatas.h"
#include "core/types/Color.h"
#include "platform/scene/Scene.h"

// Owns the ordered list of maps, the current map and each map's best result.
class MapsManager : public Component {
public:
    struct EditorReferences {
        std::vector<std::shared_ptr<MapDatas>> Levels;
    };
    static inline Ref<MapsManager> Instance;

    EditorReferences references;
    std::shared_ptr<MapDatas> NextLevel;  // unlocked and not yet announced

    void Awake() override;
    void OnDestroy() override;

    MapDatas* GetCurrentLevel() const;
    int GetCurrentLevelIndex() const { return _currentLevel; }
    void SetCurrentLevel(int level);
    void SelectNextLevel() { SetCurrentLevel(_currentLevel + 1); }
    const std::vector<std::shared_ptr<MapDatas>>& GetLevelList() const { return references.Levels; }

    void SetBestForCurrentLevel(float best, Color color, Color colorShadow);
    float GetBestForCurrentLevel() const;
    static float GetBestForLevel(int index);
    static Color GetBestColorForLevel(int index);
    static Color GetBestColorShadowForLevel(int index);
    float GetCurrentMapSizeScreen() const;

    // Best share needed on map n − 1 to open map n: 50 % of map 0 opens map 1, 51 % of map 1
    // opens map 2, … Map 0 is always open (threshold 0).
    static float UnlockThreshold(int index) { return index <= 0 ? 0.f : static_cast<float>(index + 49); }
    bool CheckNextLevelUnlock(float best) const;
    bool IsNextLevelUnlocked() const;
    void UnlockNextLevel();
    static int LastUnlockLevel();
    void Reset() { _currentLevel = -1; }

private:
    int _currentLevel = -1;
};
