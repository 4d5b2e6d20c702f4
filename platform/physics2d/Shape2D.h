#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/types/Vector2.h"
#include "platform/physics2d/Aabb2D.h"
#include "platform/physics2d/Affine2D.h"
#include "platform/physics2d/SegmentGrid.h"

// A collider's shape in world space, as the queries and the contact tests see it:
// - Circle: a disc;
// - Region: the even-odd solid of one or more closed paths (a path inside another is a hole),
//   boundary included; paths of fewer than three points add nothing;
// - Chain: the union of capsules of `radius` around a polyline (a single point is a disc).
// Segments live in numbered slots indexed by a SegmentGrid; editing a path re-indexes only the
// segments that changed, so appending to a trail or replacing part of an outline costs about
// as much as the edit.
class Shape2D {
public:
    enum class Kind : uint8_t { Empty, Circle, Region, Chain };
    struct Segment {
        Vector2 a, b;
    };

    Kind kind() const { return _kind; }
    bool empty() const { return _kind == Kind::Empty; }
    float radius() const { return _radius; }
    Vector2 center() const { return _center; }
    const Aabb2D& bounds() const { return _bounds; }
    int segmentCount() const { return _grid.count(); }
    int pathCount() const { return static_cast<int>(_paths.size()); }
    const std::vector<Vector2>& path(int i) const { return _paths[i]; }
    const Segment& segment(uint32_t slot) const { return _segs[slot]; }
    const SegmentGrid& grid() const { return _grid; }

    void Clear();
    void SetCircle(Vector2 center, float radius);
    // Replaces every path of a region.
    void SetRegion(std::vector<std::vector<Vector2>> paths);
    // Replaces one path of a region, re-indexing only the segments that differ.
    void ReplaceRegionPath(int index, std::vector<Vector2> points);
    // The same from a copy of `points`, made in room the shape keeps from one call to the next.
    void ReplaceRegionPath(int index, std::span<const Vector2> points);
    // Replaces the polyline of a chain; with an unchanged radius only the differing segments
    // are re-indexed.
    void SetChain(std::vector<Vector2> points, float radius);
    // Adds one point at the end of a chain: one segment indexed, nothing compared.
    void AppendChainPoint(Vector2 point);

    // What the edits since the last ClearChanges did: segments added, whether any were taken
    // away, or whether the shape was laid out anew. A chain that only grew can only gain
    // contacts, and only through its new segments.
    struct Changes {
        bool full = true;
        bool removed = false;
        std::vector<uint32_t> added;
    };
    const Changes& changes() const { return _changes; }
    void ClearChanges() {
        _changes.full = _changes.removed = false;
        _changes.added.clear();
    }

    // Whether p lies in the solid (boundary within kTouch included).
    bool ContainsPoint(Vector2 p) const;
    // Whether any part of the solid comes within `distance` of segment ab: with a == b this is a
    // disc, otherwise a capsule (how a moving circle's sweep is tested).
    bool NearSegment(Vector2 a, Vector2 b, float distance) const;
    // First point where the ray o + d t (d unit, 0 <= t <= tmax) meets the solid; a ray that
    // starts inside hits at t = 0 with the normal -d.
    bool Raycast(Vector2 o, Vector2 d, float tmax, float& t, Vector2& normal) const;
    // The same for a region or chain whose solid is known not to hold o: only the boundary is cast.
    bool RaycastOutside(Vector2 o, Vector2 d, float tmax, float& t, Vector2& normal) const;
    // Whether the solid meets the convex quadrilateral v[0..3] (either winding), cheaply: no
    // shape is built for the box.
    bool OverlapConvexQuad(const Vector2 (&v)[4]) const;
    // Whether any boundary segment (with the chain radius) comes within `distance` of segment ab.
    bool BoundaryWithin(Vector2 a, Vector2 b, float distance) const { return BoundaryNear(a, b, distance); }
    // The same answer for one step of a walk along a path: `block` carries a box of empty cells
    // met on the way (start with an empty box), and a segment whose reach lies inside it is
    // answered without a lookup.
    bool BoundaryWithinAlong(Vector2 a, Vector2 b, float distance, Aabb2D& block) const;
    // A distance from this region's boundary beyond which the containment test cannot tell two
    // points apart that a segment joins without passing nearer: every crossing it counts lies on
    // the true side of such points, rounding included.
    float ClearMargin() const;
    // How far from p the boundary stays at least (chain radius included), up to `limit`: no
    // boundary point lies nearer to p than the answer, rounding aside.
    float BoundaryClearance(Vector2 p, float limit) const;
    // Whether the two solids share a point (touching counts).
    static bool Overlap(const Shape2D& a, const Shape2D& b);

private:
    bool RegionContains(Vector2 p) const;
    bool BoundaryNear(Vector2 a, Vector2 b, float distance) const;
    void ReplacePath(int index, std::vector<Vector2>&& points);
    uint32_t AddSegment(Vector2 a, Vector2 b);
    void FreeSegment(uint32_t slot);
    Aabb2D SegmentBox(Vector2 a, Vector2 b) const { return Aabb2D::Of(a, b).Inflated(_radius); }
    void RecomputeBounds();
    // Segment k of a path joins point k to point k + 1 (wrapping round on closed paths).
    int SegmentsOf(int pointCount) const;

    Kind _kind = Kind::Empty;
    float _radius = 0.f;
    Vector2 _center;
    std::vector<std::vector<Vector2>> _paths;
    std::vector<std::vector<uint32_t>> _pathSlots;
    std::vector<Segment> _segs;
    std::vector<uint32_t> _freeSlots;
    SegmentGrid _grid;
    Aabb2D _bounds;
    Changes _changes;
    float _maxSpan = 0.f;             // the widest segment along either axis since the last Clear
    std::vector<Vector2> _spareRoom;  // a replaced path's storage, for the next copy
};
