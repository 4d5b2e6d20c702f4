/*
 * Finds or creates the one shared component and keeps a routine handle under each string key. The
 * first object to claim mInstance keeps it, and Awake destroys the object of a later one. RunSync
 * registers a key, which then stays taken until one of the stop methods erases it, even if the
 * routine has run to its end by itself.
 */
#include "core/MonoSingleton.h"

#include "platform/log/Log.h"

MonoSingleton* MonoSingleton::Instance() {
    if (mInstance) return mInstance.get();
    auto found = Engine::FindObjectsOfType<MonoSingleton>(true);
    if (!found.empty()) {
        mInstance = found.front();
        return mInstance.get();
    }
    auto* obj = Engine::CreateObject("MonoSingleton");
    auto* created = obj->AddComponent<MonoSingleton>();  // its Awake claims the slot
    if (!mInstance) {
        // Inside a template build Awake comes later; claim the slot now.
        mInstance = created;
        Engine::DontDestroyOnLoad(obj);
    }
    return mInstance.get();
}

void MonoSingleton::Awake() {
    if (!mInstance) {
        mInstance = this;
        Engine::DontDestroyOnLoad(gameObject());
    } else if (mInstance.get() != this) {
        Engine::Destroy(gameObject());
    }
}

void MonoSingleton::OnDestroy() {
    // A duplicate destroyed by Awake comes through here too and must not clear the slot of the
    // real instance.
    if (mInstance.get() == this) mInstance.reset();
}

void MonoSingleton::RunSync(const std::string& key, Routine routine) {
    if (mActiveCoroutines.count(key)) {
        Log::Warning("MonoSingleton: Coroutine with key '" + key + "' is already running.");
        return;
    }
    mActiveCoroutines[key] = StartCoroutine(std::move(routine));
}

void MonoSingleton::StopSync(const std::string& key) {
    auto it = mActiveCoroutines.find(key);
    if (it == mActiveCoroutines.end()) {
        Log::Error("MonoSingleton: StopSync with unknown key '" + key + "'");
        return;
    }
    StopCoroutine(it->second);
    mActiveCoroutines.erase(it);
}

void MonoSingleton::TryStopSync(const std::string& key) {
    auto it = mActiveCoroutines.find(key);
    if (it == mActiveCoroutines.end()) return;
    StopCoroutine(it->second);
    mActiveCoroutines.erase(it);
}

void MonoSingleton::StopAllSyncs() {
    // The handles are needed to stop the routines, so the map is cleared only afterwards.
    for (auto& [key, handle] : mActiveCoroutines) StopCoroutine(handle);
    mActiveCoroutines.clear();
}
