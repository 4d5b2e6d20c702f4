#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/types/Quaternion.h"
#include "core/types/Vector3.h"
#include "platform/scene/Ref.h"

class SceneObject;

// Position, rotation and scale of a scene object, relative to its parent; world values are derived.
class Transform {
public:
    explicit Transform(SceneObject* owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject* gameObject() const { return _owner; }
    SceneObject& object() const { return *_owner; }
    const std::shared_ptr<LifeToken>& Life() const;

    // Local values.
    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) {
        _localPosition = p;
        Moved();
    }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) {
        _localRotation = q.normalized();
        Moved();
    }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        _localScale = s;
        Moved();
    }
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    // World values.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    void SetUp(Vector3 dir);

    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(_localRotation * Quaternion::Euler(eulerDegrees)); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

    // Hierarchy.
    Transform* parent() const { return _parent; }
    // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int i) const { return _children.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return _children; }
    Transform* Find(std::string_view childName) const;  // direct children; "a/b" walks down
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // Counts every change of the local values and of the parent: caches of what depends on them
    // (the UI's layout) compare it instead of the values.
    uint32_t changes() const { return _changes; }
    // Changes whenever the tree this transform is in changes shape: parents, sibling order,
    // activity, components added, enabled, disabled or dying. Caches of a tree's contents compare
    // it. Values are never reused, across trees either.
    uint64_t treeVersion() const { return root()->_treeVersion; }
    void TreeChanged() { root()->_treeVersion = ++_lastTreeVersion; }

    // Moves a watcher has to know of. A service that keeps world poses (the physics world keeps
    // its colliders') watches the transforms it follows; a change to the world pose of a watched
    // transform (its own values, its parent, or any ancestor's values or parent) queues the
    // transform that changed, once, until the queue is taken. So a watcher looks only at what
    // moved, and nothing is queued for transforms with nothing watched below them. One world has
    // one queue: a single watcher takes it.
    void Watch() { AddWatchers(1, 1); }
    void Unwatch() { AddWatchers(-1, -1); }
    bool watched() const { return _watchers > 0; }
    // Swaps the transforms queued since the last call into `out`.
    static void TakeMoved(std::vector<Transform*>& out);
    // Calls f on this transform and every descendant that is watched.
    template <class F>
    void ForEachWatched(F&& f) {
        if (_watchedBelow == 0) return;
        if (_watchers > 0) f(this);
        for (Transform* c : _children) c->ForEachWatched(f);
    }

private:
    friend class SceneObject;
    friend class Engine;
    void DetachFromParent();
    void Moved() {
        ++_changes;
        if (_watchedBelow > 0 && !_queued) Queue();
    }
    void Queue();
    void AddWatchers(int own, int below);
    // The world's queue of moved transforms (kept by the engine, which drops the dead ones).
    static std::vector<Transform*>& MovedQueue();

    SceneObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale{1.f, 1.f, 1.f};
    uint32_t _changes = 0;
    int _watchers = 0;      // on this transform
    int _watchedBelow = 0;  // on this transform and its descendants
    bool _queued = false;
    uint64_t _treeVersion = 0;
    static inline uint64_t _lastTreeVersion = 0;
};
