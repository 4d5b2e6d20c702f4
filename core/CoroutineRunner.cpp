/*
 * Builds the shared host on first use, and again once it is gone.
 */
#include "core/CoroutineRunner.h"

CoroutineRunner* CoroutineRunner::Instance() {
    if (!_instance) {
        auto* obj = Engine::CreateObject("CoroutineRunner");
        Engine::DontDestroyOnLoad(obj);
        _instance = obj->AddComponent<CoroutineRunner>();
    }
    return _instance.get();
}

void CoroutineRunner::OnDestroy() {
    // A duplicate's end must not clear the live one.
    if (_instance.get() == this) _instance.reset();
}
