#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

class SceneObject;
class Transform;
class Collider2D;

// A piece of behaviour attached to a scene object. Override the lifecycle steps you need; the
// engine calls them in its documented frame order.
class Component : public EngineObject {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject* gameObject() const { return _object; }
    Transform* transform() const;
    const std::string& name() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle, in the order the engine calls them. The base Update and LateUpdate tell the
    // engine that the component has none, and it stops calling them: an override must not call
    // them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { _noUpdate = true; }
    virtual void LateUpdate() { _noLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}

    // Delayed calls by method name. Only registered names can be invoked; others run nothing.
    void RegisterMethod(const std::string& methodName, std::function<void()> method);
    void Invoke(const std::string& methodName, float delay);
    void InvokeRepeating(const std::string& methodName, float delay, float rate);
    void CancelInvoke(const std::string& methodName);
    void CancelInvoke();
    bool IsInvoking(const std::string& methodName) const;
    bool IsInvoking() const;
    // Runs a registered method at once; false when the name is unknown.
    bool SendMessage(const std::string& methodName);

    // Timed routines hosted by this component.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Object, then component, in the order they were made: the order a walk over the scene
    // meets components in. World lists of components sort by it.
    std::pair<uint64_t, uint64_t> creationOrder() const { return _creationOrder; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    // For engine components that a world service keeps a list of (renderers, lights, cameras,
    // screen drawables): called once when the component is attached to its object and once
    // when it dies. Membership does not follow enabling: a template's renderers can be drawn
    // while it is still being built, before anything in it is awoken or enabled, so the lists'
    // readers filter by isActiveAndEnabled() as a scan of the scene would.
    virtual void OnJoinWorld() {}
    virtual void OnLeaveWorld() {}

private:
    friend class SceneObject;
    friend class Engine;
    std::pair<uint64_t, uint64_t> _creationOrder{};
    void MarkDeadComponent();
    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _destroyCalled = false;
    bool _noUpdate = false;
    bool _noLateUpdate = false;
    // Per frame pass (start, update, late update): how this component stands in its list.
    uint8_t _pass[3] = {0, 0, 0};
    int _createdFrame = 0;
    std::unordered_map<std::string, std::function<void()>> _methods;
};
