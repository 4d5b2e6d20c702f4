#pragma once
#include <string>
#include <unordered_map>

#include "platform/scene/Scene.h"

// A self-creating singleton that runs timed routines under string keys.
class MonoSingleton : public Component {
public:
    static MonoSingleton* Instance();

    // Calls the action at once.
    template <class F>
    void Run(F&& action) {
        action();
    }
    // Starts the routine under `key`; a key already registered logs a warning and starts nothing.
    void RunSync(const std::string& key, Routine routine);
    // Stops the routine under `key` and forgets the key. The key must be registered.
    void StopSync(const std::string& key);
    // As StopSync, but an unknown key is quietly ignored.
    void TryStopSync(const std::string& key);
    void StopAllSyncs();
    bool IsRegistered(const std::string& key) const { return mActiveCoroutines.count(key) > 0; }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Ref<MonoSingleton> mInstance;
    std::unordered_map<std::string, RoutineHandle> mActiveCoroutines;
};
