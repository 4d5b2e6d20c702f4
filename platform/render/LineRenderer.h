#pragma once
#include <utility>
#include <vector>

#include "core/types/Color.h"
#include "core/types/Vector3.h"
#include "platform/render/Renderer.h"

// A polyline drawn as a band facing the camera, with mitred corners, optional round caps and a
// soft one-pixel edge. Width and colour run from start to end along the line's length.
class LineRenderer : public Renderer {
public:
    // Points are world coordinates (true) or local to the object (false).
    bool useWorldSpace = true;
    // Joins the last point back to the first.
    bool loop = false;
    float startWidth = 1.f;
    float endWidth = 1.f;
    float widthMultiplier = 1.f;
    // Optional width over the length: (time 0..1, width) keys, linear between; overrides
    // startWidth/endWidth when not empty.
    std::vector<std::pair<float, float>> widthCurve;
    Color startColor = Color::white();
    Color endColor = Color::white();
    // More than 0 rounds the ends; the round is always smooth, the count is kept for authors.
    int numCapVertices = 0;
    int numCornerVertices = 0;

    int positionCount() const { return int(_positions.size()); }
    // Growing adds points at the origin; shrinking drops the last ones.
    void SetPositionCount(int count);
    // An index out of range logs an error and changes nothing.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions);
    const std::vector<Vector3>& GetPositions() const { return _positions; }
    void AddPosition(Vector3 position) { _positions.push_back(position); }

    float WidthAt(float t) const;

    Bounds bounds() const override;
    bool HasContent() const override { return _positions.size() >= 2; }
    void Draw(DrawContext& context) override;

private:
    std::vector<Vector3> _positions;
    // Scratch.
    std::vector<Vector3> _px;
    std::vector<float> _t;
};
