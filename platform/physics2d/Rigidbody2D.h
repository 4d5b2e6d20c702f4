#pragma once
#include "core/types/Vector2.h"
#include "platform/scene/Component.h"

enum class RigidbodyType2D { Dynamic, Kinematic };

// Moves its scene object in the physics step: position by velocity (dynamic bodies also fall
// with gravity × gravityScale) and rotation about the view axis by angularVelocity (degrees per
// second). There is no collision response; bodies exist so colliders can raise trigger contacts.
// Colliders on this object or below it belong to the body.
class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    Vector2 velocity;
    float angularVelocity = 0.f;
    float gravityScale = 1.f;

    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool value) {
        bodyType = value ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic;
    }
    // A body that is not simulated neither moves nor raises contacts, and its colliders are
    // left out of queries.
    bool simulated() const { return _simulated; }
    void SetSimulated(bool value);

    // World position (x, y) and rotation about the view axis (degrees) of the body's object.
    Vector2 position() const;
    float rotation() const;
    // Moves the body to `target` during the next physics step (swept like a velocity move).
    void MovePosition(Vector2 target);
    void MoveRotation(float angle);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2DWorld;
    bool _simulated = true;
    bool _registered = false;  // known to the world (enabled on an active object)
    bool _hasMoveTarget = false;
    bool _hasRotationTarget = false;
    Vector2 _moveTarget;
    float _rotationTarget = 0.f;
};
