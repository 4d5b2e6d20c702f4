#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/types/Bounds.h"
#include "core/types/Quaternion.h"
#include "core/types/Vector2.h"
#include "platform/physics2d/RaycastHit2D.h"
#include "platform/physics2d/Shape2D.h"
#include "platform/scene/Component.h"

class Rigidbody2D;
class Physics2DWorld;
struct ColliderRecord;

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
    // Linecast(path[i], path[i + 1]) for every segment of a polyline, into hits[i], in one walk:
    // whether a point lies inside is carried along stretches that pass nowhere near the boundary
    // instead of being asked again, and only segments near the boundary are cast.
    void LinecastPath(std::span<const Vector2> path, std::vector<RaycastHit2D>& hits) const;
    // The same walk keeping only whether each segment hits and where (hit[i] != 0, points[i]):
    // segments that lie inside, clear of the boundary, are not cast at all.
    void LinecastPathPoints(std::span<const Vector2> path, std::vector<Vector2>& points,
                            std::vector<uint8_t>& hit) const;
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
    // The live world-space transform and shape (only while registered).
    const Affine2D& WorldMatrix() const;
    Shape2D& WorldShape();
    // Called by subclasses that update the live shape incrementally instead of rebuilding it.
    void ShapeEdited();

private:
    friend class Physics2DWorld;
    // Linecast with the start's containment already known (-1: not known).
    RaycastHit2D LinecastFrom(Vector2 start, Vector2 end, int startInside) const;
    // LinecastPath's walk: cast(i, a, b, inside) for segments that must be cast (inside: the
    // start's containment, -1 if not known), clearInside(i, a, b) for those inside, clear of the
    // boundary; segments outside and clear get neither.
    template <class Cast, class Inside>
    void WalkPath(std::span<const Vector2> path, Cast&& cast, Inside&& clearInside) const;
    Vector2 _offset;

    // Set while the collider is live: its world and the record that world keeps of it.
    Physics2DWorld* _world = nullptr;
    ColliderRecord* _rec = nullptr;
};
