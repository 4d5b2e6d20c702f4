/*
 * Holds a component's enabled flag and its methods registered by name, and hands timing,
 * coroutines and enable callbacks to Engine. A delayed call comes back through SendMessage when
 * due, so its name is looked up then, not when it is scheduled.
 */
#include "platform/scene/Component.h"

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

Transform* Component::transform() const {
    return _object->transform();
}
const std::string& Component::name() const {
    return _object->name;
}
bool Component::CompareTag(const std::string& tag) const {
    return _object->tag == tag;
}

void Component::MarkDeadComponent() {
    // OnLeaveWorld has to run before MarkDead, while the component still counts as alive.
    if (IsAlive()) OnLeaveWorld();
    MarkDead();
    if (_object) _object->ComponentsChanged();
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _object && _object->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    if (_object) _object->transform()->TreeChanged();
    // Only the flag changes while the object is inactive or a template is still being built;
    // Instantiate wakes the new components afterwards and AwakeAndEnable reads the flag.
    if (!IsAlive() || !_object->activeInHierarchy() || (Engine::IsBuilding() && !_awoken)) return;
    if (value) {
        Engine::AwakeAndEnable(this);
    } else {
        Engine::Disable(this);
    }
}

void Component::RegisterMethod(const std::string& methodName, std::function<void()> method) {
    _methods[methodName] = std::move(method);
}

void Component::Invoke(const std::string& methodName, float delay) {
    if (!_methods.count(methodName))
        Log::Warning("Invoke: nothing named '" + methodName + "' is registered on " + name());
    Engine::ScheduleInvoke(this, methodName, delay, -1.f);
}

void Component::InvokeRepeating(const std::string& methodName, float delay, float rate) {
    if (!_methods.count(methodName))
        Log::Warning("InvokeRepeating: nothing named '" + methodName + "' is registered on " + name());
    // A rate of zero or less becomes -1, a single call. With delay 2 and rate 0.5, calls fall due
    // 2, 2.5 and 3 seconds from now.
    Engine::ScheduleInvoke(this, methodName, delay, rate > 0.f ? rate : -1.f);
}

void Component::CancelInvoke(const std::string& methodName) {
    Engine::CancelInvokes(this, &methodName);
}
void Component::CancelInvoke() {
    Engine::CancelInvokes(this, nullptr);
}
bool Component::IsInvoking(const std::string& methodName) const {
    return Engine::HasInvoke(this, &methodName);
}
bool Component::IsInvoking() const {
    return Engine::HasInvoke(this, nullptr);
}

bool Component::SendMessage(const std::string& methodName) {
    auto it = _methods.find(methodName);
    if (it == _methods.end()) return false;
    auto method = it->second;  // the method may register others
    method();
    return true;
}

// Runs the routine at once up to its first wait. The host's object must be active, but the
// component itself may be disabled.
RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::StartRoutine(this, std::move(routine));
}
void Component::StopCoroutine(RoutineHandle handle) {
    Engine::StopRoutine(handle);
}
void Component::StopAllCoroutines() {
    Engine::StopRoutinesOf(this);
}
