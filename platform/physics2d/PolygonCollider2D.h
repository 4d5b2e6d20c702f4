#pragma once
#include <span>
#include <vector>

#include "platform/physics2d/Collider2D.h"

// A solid made of closed paths (the closing point is not repeated, either winding): a point is
// inside when a ray from it crosses the paths an odd number of times, so a path inside another
// is a hole. The boundary belongs to the solid. Paths of fewer than three points add nothing.
// Replacing a path re-indexes only the segments that changed.
class PolygonCollider2D : public Collider2D {
public:
    int pathCount() const { return static_cast<int>(_paths.size()); }
    // Grows with empty paths or drops the last ones.
    void SetPathCount(int count);
    const std::vector<Vector2>& GetPath(int index) const;
    void SetPath(int index, std::vector<Vector2> points);
    // Path 0. Setting it leaves exactly one path.
    const std::vector<Vector2>& points() const { return GetPath(0); }
    void SetPoints(std::vector<Vector2> points);
    // The same from a copy of `points`, made in the room path 0 already has (the live shape keeps
    // its own room too): an outline replaced again and again allocates nothing.
    void AssignPoints(std::span<const Vector2> points);
    int GetTotalPointCount() const;

protected:
    void BuildShape(Shape2D& shape, const Affine2D& m) const override;

private:
    std::vector<Vector2> WorldPath(int index) const;
    // Brings the live shape up to date with path `index`.
    void PathChanged(int index);
    std::vector<std::vector<Vector2>> _paths{1};
};
