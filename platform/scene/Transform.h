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
        ++_changes;
    }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) {
        _localRotation = q.normalized();
        ++_changes;
    }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        _localScale = s;
        ++_changes;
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

private:
    friend class SceneObject;
    friend class Engine;
    void DetachFromParent();

    SceneObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale{1.f, 1.f, 1.f};
    uint32_t _changes = 0;
    uint64_t _treeVersion = 0;
    static inline uint64_t _lastTreeVersion = 0;
};
