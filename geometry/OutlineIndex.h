#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/types/Vector2.h"

// The even-odd crossing test of MeshUtils::IsPointInside, answered from horizontal bands of an
// outline instead of a walk of every edge. An edge can only flip the answer for a point whose y
// lies within the edge's own y range, so each band keeps the edges that reach into it, and a
// point is held to exactly the edges of its band, with the same arithmetic: the answer is the
// linear walk's, bit for bit, whatever the outline (tangled, degenerate, non-finite points).
class OutlineIndex {
public:
    // One edge's vote in the crossing test: whether it spans y = py (half-open, so a horizontal
    // edge never does) and crosses that line to the right of px.
    // The crossing is held to the edge's own x range: with tiny (subnormal) heights the product
    // rounds before the division and could put it far beyond both ends.
    static bool CrossesRight(Vector2 a, Vector2 b, float px, float py) {
        if (!((a.y <= py && py < b.y) || (b.y <= py && py < a.y))) return false;
        float x = (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x;
        float lo = a.x < b.x ? a.x : b.x, hi = a.x < b.x ? b.x : a.x;
        return px < (x < lo ? lo : (x > hi ? hi : x));
    }

    // Files the closed outline (either winding); the index keeps copies of its edges.
    void Build(std::span<const Vector2> polygon);
    void Clear();
    bool Contains(Vector2 point) const;
    int bandCount() const { return static_cast<int>(_start.size()) - 1; }
    size_t filedEdges() const { return _edges.size(); }

private:
    struct Edge {
        Vector2 a, b;  // as the linear walk pairs them: a = polygon[i], b = polygon[i - 1]
    };
    int Band(float y) const;

    float _minY = 0.f, _scale = 0.f;      // band layout, over the finite ends
    float _spanLo = 0.f, _spanHi = -1.f;  // the y range any filed edge reaches
    std::vector<uint32_t> _start;         // band k holds _edges[_start[k] .. _start[k + 1])
    std::vector<Edge> _edges;
};
