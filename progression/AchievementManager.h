#pragma once
#include <string>
#include <unordered_map>

#include "platform/scene/Scene.h"
#include "progression/AchievementKeys.h"

// The achievement data store: persistent counters by key, plus in-memory temporary values.
class AchievementManager : public Component {
public:
    static inline Ref<AchievementManager> instance;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance.get() == this) instance.reset();
    }

    // Stores `value` under the key; with `best` only when it beats what is stored.
    void SetPersistentData(AchievementKeys key, int value, bool best);
    void IncrementPersistentData(AchievementKeys key, int amount);
    int GetData(AchievementKeys key) const;
    const std::unordered_map<std::string, int>& TemporaryDataStore() const { return temporaryDataStore; }

private:
    static bool Recording();
    std::unordered_map<std::string, int> temporaryDataStore;
};
