/*
 * Reaches the hit collider's transform and body through its pointer, giving null when nothing was
 * hit.
 */
#include "platform/physics2d/RaycastHit2D.h"

#include "platform/physics2d/Collider2D.h"
#include "platform/scene/SceneObject.h"

Transform* RaycastHit2D::transform() const {
    return collider ? collider->transform() : nullptr;
}
Rigidbody2D* RaycastHit2D::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
