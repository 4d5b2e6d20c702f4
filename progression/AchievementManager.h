#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/MatchEvents.h"
#include "platform/scene/Scene.h"
#include "progression/AchievementKeys.h"

// The achievement data store: persistent counters in the settings store by key name, temporary
// values in memory, and an event per key that fires when its value is written. It records the
// human's bests from the match events.
//
// On creation it also builds the achievements from its templates, as its children, refusing (with
// an error naming both) an achievement whose class and objective another one already has: they
// would share one validation record.
class Achievement;

class AchievementManager : public Component {
public:
    using Listener = std::shared_ptr<std::function<void()>>;
    static inline Ref<AchievementManager> instance;

    struct EditorReferences {
        std::vector<Template> achievementPrefabs;
    };
    EditorReferences references;

    void Awake() override;
    void OnDestroy() override;

    // The achievements built on creation, in template order.
    const std::vector<Ref<Achievement>>& Achievements() const { return achievements; }
    // The first achievement that unlocks this skin, or null.
    Achievement* GetAchievementForSkin(const std::string& skinId) const;

    // The temporary value when there is one, else the stored int (0 when absent).
    int GetData(AchievementKeys key) const;
    void SetTemporaryData(AchievementKeys key, int newData);
    void IncrementTemporaryData(AchievementKeys key, int increment);
    void DeleteTemporaryData(AchievementKeys key);
    void ResetTemporaryData() { temporaryDataStore.clear(); }
    // With `best`, stores only a value above the stored one; the event fires either way.
    void SetPersistentData(AchievementKeys key, int newData, bool best);
    void IncrementPersistentData(AchievementKeys key, int increment);
    void DeletePersistentData(AchievementKeys key);
    const std::unordered_map<std::string, int>& TemporaryDataStore() const { return temporaryDataStore; }

    // Listeners are identified by the shared handle they were added with.
    void StartListening(const std::string& name, const Listener& listener);
    void StopListening(const std::string& name, const Listener& listener);
    void TriggerEvent(const std::string& name);

private:
    // Writes happen only while achievements are switched on (never in maps games).
    static bool Gated();
    std::vector<Ref<Achievement>> achievements;
    void RecordBest(AchievementKeys key, int value) { SetPersistentData(key, value, true); }

    std::vector<MatchEvents::Subscription> _subscriptions;
    std::unordered_map<std::string, int> temporaryDataStore;
    std::unordered_map<std::string, std::vector<Listener>> eventDictionary;
};
