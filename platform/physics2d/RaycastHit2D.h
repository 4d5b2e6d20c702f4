#pragma once
#include "core/types/Vector2.h"

class Collider2D;
class Rigidbody2D;
class Transform;

// One hit of a ray or line cast. The pointers are valid for the current frame only; keep a
// Ref<Collider2D> to hold on to the collider longer.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    // Surface normal at the hit; a cast that starts inside a solid shape gets the reversed direction.
    Vector2 normal;
    float distance = 0.f;  // from the cast's origin, world units
    float fraction = 0.f;  // distance over the cast's length (0 for an unbounded ray)

    Transform* transform() const;
    Rigidbody2D* rigidbody() const;
    explicit operator bool() const { return collider != nullptr; }
};
