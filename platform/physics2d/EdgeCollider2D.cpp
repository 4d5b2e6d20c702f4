/*
 * Keeps a polyline in local space and, while the collider is registered, mirrors each edit into
 * the live world-space chain. Point edits update that chain directly, while a radius edit goes
 * through ShapeChanged and BuildShape. Without registration only the local values change.
 */
#include "platform/physics2d/EdgeCollider2D.h"

#include <string>

#include "platform/log/Log.h"

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    _points = std::move(points);
    if (!IsRegistered()) return;
    // The shape compares against its current polyline and re-indexes only what changed.
    WorldShape().SetChain(WorldPoints(WorldMatrix()), _edgeRadius * WorldMatrix().RadiusScale());
    // ShapeChanged would go through BuildShape, which clears the chain before setting it and so
    // leaves no polyline to compare with.
    ShapeEdited();
}

void EdgeCollider2D::AppendPoint(Vector2 point) {
    _points.push_back(point);
    if (!IsRegistered()) return;
    const Affine2D m = WorldMatrix();
    const Vector2 o = offset();
    const Vector2 world = m.IsIdentity() && o.ExactlyEquals({}) ? point : m.Apply(point + o);
    Shape2D& shape = WorldShape();
    // Appending is right only if the live path holds exactly the points before this one, such as 4
    // when _points now has 5.
    if (shape.pathCount() == 1 && shape.path(0).size() + 1 == _points.size())
        shape.AppendChainPoint(world);
    else
        shape.SetChain(WorldPoints(m), _edgeRadius * m.RadiusScale());
    ShapeEdited();
}

void EdgeCollider2D::SetEdgeRadius(float value) {
    if (!(value >= 0.f)) {
        Log::Warning("EdgeCollider2D: negative edge radius " + std::to_string(value) + ", using 0");
        value = 0.f;
    }
    if (value == _edgeRadius) return;
    _edgeRadius = value;
    ShapeChanged();
}

std::vector<Vector2> EdgeCollider2D::WorldPoints(const Affine2D& m) const {
    const Vector2 o = offset();
    if (m.IsIdentity() && o.ExactlyEquals({})) return _points;  // trails usually sit at the origin
    std::vector<Vector2> out;
    out.reserve(_points.size());
    // The offset is in local space, so it is added before the map turns and scales the point.
    for (Vector2 p : _points) out.push_back(m.Apply(p + o));
    return out;
}

void EdgeCollider2D::BuildShape(Shape2D& shape, const Affine2D& m) const {
    shape.Clear();
    shape.SetChain(WorldPoints(m), _edgeRadius * m.RadiusScale());
}
