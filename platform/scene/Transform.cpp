/*
 * Derives world poses by walking up the parent chain on each call, and keeps parent links, child
 * lists, watcher counts and tree versions in step when the hierarchy changes. The world setters
 * convert their value into the parent's space and go through the local setters, whose call to
 * Moved counts the change and queues a watched transform. Parent and child hold plain pointers to
 * each other, so both ends of a link have to change together.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"

const std::shared_ptr<LifeToken>& Transform::Life() const {
    return _owner->Life();
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale first, then rotation, then offset: with scale 2, no rotation and position (10, 0, 0),
    // the point (1, 0, 0) becomes (12, 0, 0).
    Vector3 local = _localRotation * Vector3::Scale(_localScale, p) + _localPosition;
    return _parent ? _parent->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 inParent = _parent ? _parent->InverseTransformPoint(p) : p;
    Vector3 d = Quaternion::Inverse(_localRotation) * (inParent - _localPosition);
    // An axis scaled to zero cannot be undone; it yields 0 rather than infinity or NaN.
    auto safe = [](float v, float s) { return s != 0.f ? v / s : 0.f; };
    return {safe(d.x, _localScale.x), safe(d.y, _localScale.y), safe(d.z, _localScale.z)};
}

Vector3 Transform::position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    return _parent ? (_parent->rotation() * _localRotation).normalized() : _localRotation;
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    return _parent ? Vector3::Scale(_parent->lossyScale(), _localScale) : _localScale;
}

void Transform::SetUp(Vector3 dir) {
    Vector3 d = dir.normalized();
    // A zero direction has no angle, so the rotation stays as it was.
    if (d.sqrMagnitude() == 0.f) return;
    // Rotation about the view axis that turns +y onto dir (the board is the x-y plane).
    float angle = std::atan2(-d.x, d.y) * Maths::Rad2Deg;
    // For dir (1, 0, 0) the angle is atan2(-1, 0), which is -90 degrees.
    SetRotation(Quaternion::Euler(0.f, 0.f, angle));
}

void Transform::Queue() {
    _queued = true;
    MovedQueue().push_back(this);
}

void Transform::TakeMoved(std::vector<Transform*>& out) {
    out.clear();
    std::swap(out, MovedQueue());
    // Cleared so that the next move of each transform queues it again.
    for (Transform* t : out) t->_queued = false;
}

void Transform::AddWatchers(int own, int below) {
    _watchers += own;
    for (Transform* t = this; t; t = t->_parent) t->_watchedBelow += below;
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    TreeChanged();  // the tree it leaves
    // Needs the old parent link: every former ancestor gives back the watchers of this whole
    // subtree.
    for (Transform* t = _parent; t; t = t->_parent) t->_watchedBelow -= _watchedBelow;
    _parent = nullptr;
    Moved();
    TreeChanged();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // would make a cycle
    // The world pose has to be read before the detach, which changes what it is derived from.
    Vector3 wp = position(), ws = lossyScale();
    Quaternion wr = rotation();
    DetachFromParent();
    _parent = newParent;
    if (newParent) newParent->_children.push_back(this);
    for (Transform* t = newParent; t; t = t->_parent) t->_watchedBelow += _watchedBelow;
    Moved();
    TreeChanged();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        // World scale 6 under a parent of scale 2 becomes local 3; under a zero scale the world
        // value is kept as it is.
        auto safe = [](float v, float s) { return s != 0.f ? v / s : v; };
        SetLocalScale({safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)});
    }
    _owner->OnParentChanged();
}

Transform* Transform::Find(std::string_view childName) const {
    auto slash = childName.find('/');
    std::string_view head = childName.substr(0, slash);
    for (Transform* c : _children) {
        if (c->_owner->name == head) {
            if (slash == std::string_view::npos) return c;
            // When this child has no such descendant, the search goes on to later siblings of the
            // same name.
            if (Transform* deeper = c->Find(childName.substr(slash + 1))) return deeper;
        }
    }
    return nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent) t = t->_parent;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the largest index is the end: with three siblings, 5 becomes
    // 2.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    TreeChanged();
}

void Transform::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}
