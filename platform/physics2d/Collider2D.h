#pragma once
#include <cstdint>
#include <vector>

#include "core/types/Bounds.h"
#include "core/types/Quaternion.h"
#include "core/types/Vector2.h"
#include "platform/physics2d/RaycastHit2D.h"
#include "platform/physics2d/Shape2D.h"
#include "platform/scene/Component.h"

class Rigidbody2D;
class Physics2DWorld;

// Base of the 2D colliders. Shapes are given in the object's local space (plus `offset`) and
// follow its transform: position, rotation about the view axis and scale. Tag and layer are the
// scene object's. An enabled collider on an active object takes part in queries at once and in
// trigger contacts from the next physics step.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    // Trigger contacts need at least one trigger in the pair; the game's colliders all are.
    bool isTrigger = false;

    Vector2 offset() const { return _offset; }
    void SetOffset(Vector2 value);

    // The body this collider moves with: a Rigidbody2D on its object or the nearest ancestor.
    Rigidbody2D* attachedRigidbody() const;
    // World-space box around the shape (z from the object's position, no depth).
    Bounds bounds() const;
    // Whether the world point lies in the shape (its boundary included).
    bool OverlapPoint(Vector2 point) const;
    // This collider's hit in Physics2D::LinecastAll(start, end), whatever its layer: the same
    // point, normal, distance and fraction, without the broad phase or a list of the others.
    RaycastHit2D Linecast(Vector2 start, Vector2 end) const;
    // Whether a trigger contact with `other` is currently reported.
    bool IsTouching(const Collider2D* other) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Rebuilds the world-space shape from the local description and `m`.
    virtual void BuildShape(Shape2D& shape, const Affine2D& m) const = 0;
    // Re-applies the local description after an edit: the shape is updated in place when the
    // collider is live, so queries see the edit at once.
    void ShapeChanged();
    bool IsRegistered() const { return _world != nullptr; }
    const Affine2D& WorldMatrix() const { return _matrix; }
    Shape2D& WorldShape() { return _shape; }
    // Called by subclasses that update the live shape incrementally instead of rebuilding it.
    void ShapeEdited();

private:
    friend class Physics2DWorld;
    Vector2 _offset;

    // World bookkeeping (owned by Physics2DWorld).
    Physics2DWorld* _world = nullptr;
    Shape2D _shape;
    Affine2D _matrix;
    int _proxy = -1;
    uint32_t _id = 0;  // registration order, for stable query results
    int _index = -1;   // slot in the world's list
    int _layer = 0;
    bool _trigger = false;
    bool _dirty = false;
    bool _sweptLastStep = false;
    bool _swept = false;
    Vector2 _sweepStart;
    Rigidbody2D* _body = nullptr;
    uintptr_t _parentSignature = 0;
    uint32_t _bodyEpoch = 0;
    bool _inert = false;      // on a body that is not simulated
    bool _grown = false;      // a chain that only gained segments since the last step
    uint32_t _processed = 0;  // step whose pair pass has handled this collider
    bool _processedFull = false;
    // The transform as last read, for a cheap "unchanged" test on root objects.
    Vector3 _rawPosition;
    Quaternion _rawRotation;
    Vector3 _rawScale;
    bool _rawValid = false;
    // Current trigger contacts; `reported` once the enter has been delivered.
    struct Contact {
        Collider2D* other;
        bool reported;
        uint32_t seen;
    };
    std::vector<Contact> _contacts;
};
