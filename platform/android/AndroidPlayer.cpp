/*
 * Holds one shared activity and carries calls between it and the game. Outgoing calls fetch the
 * activity afresh, and the typed ones go through CallTyped, which checks the answer's type before
 * using it. SendMessage works the other way, from an object's name to its components. Attach has
 * to come before a call that should reach Android; after Detach, calls warn and fall back again.
 */
#include "platform/android/AndroidPlayer.h"

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace {

std::shared_ptr<AndroidActivity>& Activity() {
    // Built on first use, so Attach works even during another file's static initialisation.
    static std::shared_ptr<AndroidActivity> a;
    return a;
}

template <class T>
T CallTyped(const std::string& method, const T& fallback, const std::vector<AndroidValue>& args) {
    AndroidActivity* activity = AndroidPlayer::currentActivity();
    if (!activity) {
        Log::Warning("Android call without an Android side: " + method);
        return fallback;
    }
    AndroidValue result = activity->Call(method, args);
    // The variant must hold exactly T: an int 1 does not answer CallBool, which then gives its
    // fallback, as does an empty result.
    if (const T* v = std::get_if<T>(&result)) return *v;
    Log::Warning("Android call answered with an unexpected type: " + method);
    return fallback;
}

}  // namespace

bool AndroidPlayer::IsRunningOnAndroid() {
    return Activity() != nullptr;
}
AndroidActivity* AndroidPlayer::currentActivity() {
    return Activity().get();
}
void AndroidPlayer::Attach(std::shared_ptr<AndroidActivity> activity) {
    Activity() = std::move(activity);
}
void AndroidPlayer::Detach() {
    Activity().reset();
}

void AndroidPlayer::Call(const std::string& method, const std::vector<AndroidValue>& args) {
    AndroidActivity* activity = currentActivity();
    if (!activity) {
        Log::Warning("Android call without an Android side: " + method);
        return;
    }
    activity->Call(method, args);
}

int AndroidPlayer::CallInt(const std::string& method, int fallback, const std::vector<AndroidValue>& args) {
    return CallTyped<int>(method, fallback, args);
}

bool AndroidPlayer::CallBool(const std::string& method, bool fallback,
                             const std::vector<AndroidValue>& args) {
    return CallTyped<bool>(method, fallback, args);
}

std::string AndroidPlayer::CallString(const std::string& method, const std::string& fallback,
                                      const std::vector<AndroidValue>& args) {
    return CallTyped<std::string>(method, fallback, args);
}

bool AndroidPlayer::SendMessage(const std::string& objectName, const std::string& methodName) {
    SceneObject* target = Engine::Find(objectName);
    if (!target) {
        Log::Warning("Android message for a missing scene object: " + objectName + "." + methodName);
        return false;
    }
    // Copy the life tokens first: a method may add or destroy components.
    std::vector<std::pair<Component*, std::shared_ptr<LifeToken>>> components;
    for (auto& c : target->components())
        if (c->IsAlive()) components.emplace_back(c.get(), c->Life());
    bool handled = false;
    // The token is checked right before each turn, because an earlier method may have destroyed
    // this component. The loop goes on after a success, so several components can handle one
    // message.
    for (auto& [c, life] : components)
        if (life->alive && c->SendMessage(methodName)) handled = true;
    if (!handled) Log::Warning("Android message nobody handles: " + objectName + "." + methodName);
    return handled;
}
