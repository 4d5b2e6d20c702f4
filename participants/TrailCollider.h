#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/scene/Scene.h"

class Collider2D;

// Marks a participant's trail collider and names its owner, so a contact knows whose trail burns.
class TrailCollider : public Component {
public:
    bool IsActive = true;
    int OwnerID = 0;

    void Init() { IsActive = true; }
    void Awake() override;

    // Every trail marker awake in this world; those destroyed since read as empty.
    static std::vector<Ref<TrailCollider>>& All();

    // The colliders on this marker's object, empty unless this is the object's first marker (the
    // one a contact or a hit reads). Looked up again only when the object's components change.
    std::span<Collider2D* const> MarkedColliders();

private:
    uint64_t _seenTree = 0;
    bool _looked = false;
    std::vector<Collider2D*> _colliders;
};
