#pragma once
#include "platform/scene/Component.h"

// Replaces the PolygonCollider2D of this object with one traced from the vertex indices of the
// object's mesh: an edge used by one triangle only is on the outline. The walk starts at vertex 0
// and each further loop at the vertex after the highest one the previous loops used, so vertex 0
// must be on the outline and each loop must use a block of consecutive vertex numbers. A walk
// that cannot close is dropped with a warning; when no loop closes the collider is left as it was.
// Acts only when CreateCollider is called.
class ColliderCreator : public Component {
public:
    void CreateCollider();
};
