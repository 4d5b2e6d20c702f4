#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace scene_detail {
// One address per component kind, for SceneObject's memo of GetComponent.
template <class T>
inline constexpr char componentKind = 0;
}  // namespace scene_detail

// Something in the scene: a name, a tag, a physics layer, an own active flag, a transform and
// components. The engine owns every scene object; game code holds them through Ref<SceneObject>.
class SceneObject : public EngineObject {
public:
    explicit SceneObject(std::string objectName);
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() { return &_transform; }
    const Transform* transform() const { return &_transform; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Layer of this object and all its descendants.
    void SetLayerRecursively(int newLayer);
    bool IsDestroying() const { return _destroyQueued || !IsAlive(); }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        // Components ask their objects for the same few kinds every frame: the answers are
        // remembered until a component is added or dies.
        const void* kind = &scene_detail::componentKind<T>;
        for (const Found& f : _found)
            if (f.kind == kind) return static_cast<T*>(f.component);
        T* found = nullptr;
        for (auto& c : _components)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    found = t;
                    break;
                }
        _found[_nextFound] = {kind, found};
        _nextFound = (_nextFound + 1) % kFound;
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Engine bookkeeping: drops components destroyed this frame.
    void PurgeDeadComponents();

    // Trigger contacts are delivered to every live component of the object.
    void SendTriggerEnter(Collider2D* other);
    void SendTriggerExit(Collider2D* other);

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    void MarkDeadTree();
    void OnParentChanged() { RefreshActive(); }
    void RefreshActive();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : _transform.children())
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    void ComponentsChanged() {
        for (Found& f : _found) f = {};
    }
    struct Found {
        const void* kind = nullptr;
        void* component = nullptr;  // as the kind's own pointer
    };
    static constexpr int kFound = 4;
    mutable Found _found[kFound];
    mutable int _nextFound = 0;

    Transform _transform{this};
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _persistent = false;
    bool _destroyQueued = false;
    uint64_t _serial = 0;  // creation order in its world
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _object->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _object->GetComponentInParent<T>();
}
