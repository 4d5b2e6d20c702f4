/*
 * Tells the physics world when a body is enabled, disabled or switched in or out of simulation,
 * and stores requested moves as a target plus a flag, while position and rotation are read from
 * the transform.
 */
#include "platform/physics2d/Rigidbody2D.h"

#include "platform/physics2d/Physics2DWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

void Rigidbody2D::OnEnable() {
    Engine::Service<Physics2DWorld>().RegisterBody(this);
}

void Rigidbody2D::OnDisable() {
    if (auto* w = Engine::FindService<Physics2DWorld>()) w->UnregisterBody(this);
}

void Rigidbody2D::SetSimulated(bool value) {
    if (value == _simulated) return;
    _simulated = value;
    if (auto* w = Engine::FindService<Physics2DWorld>()) w->BodiesChanged(this);
}

Vector2 Rigidbody2D::position() const {
    return transform()->position().xy();
}

float Rigidbody2D::rotation() const {
    return transform()->eulerAngles().z;
}

void Rigidbody2D::MovePosition(Vector2 target) {
    // Repeated calls keep just the last target; the transform is not touched here.
    _moveTarget = target;
    _hasMoveTarget = true;
}

void Rigidbody2D::MoveRotation(float angle) {
    _rotationTarget = angle;
    _hasRotationTarget = true;
}
