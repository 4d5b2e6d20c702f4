#pragma once
#include <vector>

#include "platform/physics2d/Collider2D.h"

// An open polyline; with an edge radius it is the solid union of capsules of that radius around
// its segments (a single point is a disc). Setting points that share a beginning or an end with
// the previous ones (a growing trail) re-indexes only the new segments.
class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return _points; }
    void SetPoints(std::vector<Vector2> points);
    // One more point at the end (a trail growing): the cost does not depend on the length.
    void AppendPoint(Vector2 point);
    int pointCount() const { return static_cast<int>(_points.size()); }
    int edgeCount() const { return _points.size() < 2 ? 0 : static_cast<int>(_points.size()) - 1; }
    float edgeRadius() const { return _edgeRadius; }
    void SetEdgeRadius(float value);

protected:
    void BuildShape(Shape2D& shape, const Affine2D& m) const override;

private:
    std::vector<Vector2> WorldPoints(const Affine2D& m) const;
    std::vector<Vector2> _points;
    float _edgeRadius = 0.f;
};
