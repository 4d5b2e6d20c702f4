#pragma once
#include "platform/scene/Scene.h"

// Marks a participant's trail collider and names its owner, so a contact knows whose trail burns.
class TrailCollider : public Component {
public:
    bool IsActive = true;
    int OwnerID = 0;

    void Init() { IsActive = true; }
};
