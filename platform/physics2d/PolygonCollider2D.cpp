/*
 * Stores the paths in local space and keeps the collider's live shape in step with them. Replacing
 * one path goes through PathChanged, which patches that path in the live shape where it can; a
 * change in the number of paths calls ShapeChanged instead. BuildShape and WorldPath both turn
 * local points into world points, one for the whole region and one for a single path.
 */
#include "platform/physics2d/PolygonCollider2D.h"

#include <string>

#include "platform/log/Log.h"

namespace {
const std::vector<Vector2> kNoPoints;
}

void PolygonCollider2D::SetPathCount(int count) {
    if (count < 0) {
        Log::Warning("PolygonCollider2D: negative path count " + std::to_string(count) + ", using 0");
        count = 0;
    }
    if (count == pathCount()) return;
    _paths.resize(static_cast<size_t>(count));
    ShapeChanged();
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    if (index < 0 || index >= pathCount()) {
        // Index 0 stays silent because points() asks for it even when there are no paths.
        if (index != 0) Log::Error("PolygonCollider2D.GetPath: no path " + std::to_string(index));
        return kNoPoints;
    }
    return _paths[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    if (index < 0 || index >= pathCount()) {
        Log::Error("PolygonCollider2D.SetPath: no path " + std::to_string(index) + " (path count " +
                   std::to_string(pathCount()) + ")");
        return;
    }
    _paths[static_cast<size_t>(index)] = std::move(points);
    PathChanged(index);
}

void PolygonCollider2D::AssignPoints(std::span<const Vector2> points) {
    if (pathCount() != 1) {
        SetPoints(std::vector<Vector2>(points.begin(), points.end()));
        return;
    }
    // Reuses path 0's capacity, so `points` must not view path 0 itself.
    _paths[0].assign(points.begin(), points.end());
    PathChanged(0);
}

void PolygonCollider2D::PathChanged(int index) {
    if (!IsRegistered()) return;
    Shape2D& shape = WorldShape();
    // A single path can be swapped only in a region with the same path count, otherwise the
    // indices would not match.
    if (shape.kind() != Shape2D::Kind::Region || shape.pathCount() != pathCount()) {
        ShapeChanged();
        return;
    }
    const Affine2D& m = WorldMatrix();
    // With an identity matrix and no offset, local points already are world points, so the stored
    // path is passed without a temporary vector.
    if (m.IsIdentity() && offset().ExactlyEquals({}))
        shape.ReplaceRegionPath(index, std::span<const Vector2>(_paths[static_cast<size_t>(index)]));
    else
        shape.ReplaceRegionPath(index, WorldPath(index));
    ShapeEdited();
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    if (pathCount() == 1) {
        SetPath(0, std::move(points));
        return;
    }
    _paths.assign(1, std::move(points));
    ShapeChanged();
}

int PolygonCollider2D::GetTotalPointCount() const {
    size_t n = 0;
    for (auto& p : _paths) n += p.size();
    return static_cast<int>(n);
}

std::vector<Vector2> PolygonCollider2D::WorldPath(int index) const {
    const Affine2D& m = WorldMatrix();
    const Vector2 o = offset();
    const auto& src = _paths[static_cast<size_t>(index)];
    if (m.IsIdentity() && o.ExactlyEquals({})) return src;  // zones sit at the origin
    std::vector<Vector2> out;
    out.reserve(src.size());
    for (Vector2 p : src) out.push_back(m.Apply(p + o));
    return out;
}

void PolygonCollider2D::BuildShape(Shape2D& shape, const Affine2D& m) const {
    const Vector2 o = offset();
    std::vector<std::vector<Vector2>> world(_paths.size());
    for (size_t i = 0; i < _paths.size(); ++i) {
        world[i].reserve(_paths[i].size());
        // The offset is added before the matrix, so it scales and turns with the object: point (1,
        // 0) with offset (2, 0) at scale 2 lands at (6, 0). WorldPath must use the same order.
        for (Vector2 p : _paths[i]) world[i].push_back(m.Apply(p + o));
    }
    shape.SetRegion(std::move(world));
}
