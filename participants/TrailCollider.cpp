#include "participants/TrailCollider.h"

#include <algorithm>

#include "platform/physics2d/Collider2D.h"

namespace {

struct TrailMarkers {
    std::vector<Ref<TrailCollider>> all;
};

}  // namespace

void TrailCollider::Awake() {
    auto& all = All();
    // Markers of destroyed trails make room for the new one.
    std::erase_if(all, [](const Ref<TrailCollider>& t) { return !t; });
    all.emplace_back(this);
}

std::vector<Ref<TrailCollider>>& TrailCollider::All() {
    return Engine::Service<TrailMarkers>().all;
}

std::span<Collider2D* const> TrailCollider::MarkedColliders() {
    // The tree's version moves with every component added, enabled, disabled or destroyed.
    uint64_t tree = transform()->treeVersion();
    if (_looked && tree == _seenTree) return _colliders;
    _looked = true;
    _seenTree = tree;
    _colliders.clear();
    SceneObject* o = gameObject();
    if (o->GetComponent<TrailCollider>() != this) return _colliders;
    for (const auto& c : o->components())
        if (auto* collider = dynamic_cast<Collider2D*>(c.get()); collider && collider->IsAlive())
            _colliders.push_back(collider);
    return _colliders;
}
