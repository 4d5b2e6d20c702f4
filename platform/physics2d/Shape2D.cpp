#include "platform/physics2d/Shape2D.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/types/WorldLimits.h"
#include "platform/log/Log.h"

#include "platform/physics2d/SegmentMath.h"

using namespace SegmentMath;

namespace {
// Finite and within the world's limits: farther points are faults upstream, and would make the
// grid's cells and casts meaningless.
bool Usable(Vector2 v) {
    return WorldLimits::Accepts(v);
}

// A point that is not a number (a transform scaled by zero and inverted, say) or lies far off
// the board would poison the grid; leave it out and say so.
void DropUnusable(std::vector<Vector2>& points) {
    size_t before = points.size();
    std::erase_if(points, [](Vector2 v) { return !Usable(v); });
    if (points.size() != before)
        Log::Warning("Physics2D: " + std::to_string(before - points.size()) +
                     " shape points are not finite or lie beyond the world's limits; left out");
}
}  // namespace

void Shape2D::Clear() {
    _kind = Kind::Empty;
    _radius = 0.f;
    _center = {};
    _paths.clear();
    _pathSlots.clear();
    _segs.clear();
    _freeSlots.clear();
    _grid.Clear();
    _bounds = {};
    _changes.full = true;
    _changes.added.clear();
    _maxSpan = 0.f;
}

void Shape2D::SetCircle(Vector2 center, float radius) {
    if (!Usable(center) || !WorldLimits::Accepts(radius)) {
        Log::Warning(
            "Physics2D: a circle's centre or radius is not finite or beyond the world's limits; it is left "
            "out");
        Clear();
        return;
    }
    if (_kind != Kind::Circle) Clear();
    _changes.full = true;
    _kind = Kind::Circle;
    _center = center;
    _radius = radius;
    _bounds = Aabb2D::Of(center, center).Inflated(radius);
}

void Shape2D::SetRegion(std::vector<std::vector<Vector2>> paths) {
    Clear();
    _kind = Kind::Region;
    _paths.resize(paths.size());
    _pathSlots.resize(paths.size());
    _grid.BeginBatch();
    for (size_t i = 0; i < paths.size(); ++i) {
        _paths[i] = std::move(paths[i]);
        DropUnusable(_paths[i]);
        int n = static_cast<int>(_paths[i].size());
        for (int k = 0; k < SegmentsOf(n); ++k)
            _pathSlots[i].push_back(AddSegment(_paths[i][k], _paths[i][(k + 1) % n]));
    }
    _grid.EndBatch();
    RecomputeBounds();
}

void Shape2D::ReplaceRegionPath(int index, std::vector<Vector2> points) {
    if (_kind != Kind::Region || index < 0 || index >= pathCount()) return;
    ReplacePath(index, std::move(points));
}

void Shape2D::ReplaceRegionPath(int index, std::span<const Vector2> points) {
    if (_kind != Kind::Region || index < 0 || index >= pathCount()) return;
    // ReplacePath swaps the new path in, so the old one's storage comes back here.
    _spareRoom.assign(points.begin(), points.end());
    ReplacePath(index, std::move(_spareRoom));
}

void Shape2D::SetChain(std::vector<Vector2> points, float radius) {
    if (!WorldLimits::Accepts(radius)) radius = 0.f;
    if (_kind != Kind::Chain || radius != _radius) {
        Clear();
        _kind = Kind::Chain;
        _radius = radius;
        _paths.resize(1);
        _pathSlots.resize(1);
    }
    ReplacePath(0, std::move(points));
}

void Shape2D::AppendChainPoint(Vector2 point) {
    std::vector<Vector2>& path = _paths.empty() ? _paths.emplace_back() : _paths[0];
    // Not yet a polyline (or not a chain at all): the general edit handles the lone point's disc.
    if (_kind != Kind::Chain || _paths.size() != 1 || path.size() < 2 || !Usable(point)) {
        std::vector<Vector2> points = path;
        points.push_back(point);
        SetChain(std::move(points), _radius);
        return;
    }
    _grid.BeginBatch();
    uint32_t slot = AddSegment(path.back(), point);
    _grid.EndBatch();
    path.push_back(point);
    _pathSlots[0].push_back(slot);
    if (!_changes.full) _changes.added.push_back(slot);
    if (_changes.added.size() > 64 + _segs.size()) {
        _changes.full = true;
        _changes.added.clear();
    }
    _bounds.Add(Aabb2D::Of(point, point).Inflated(_radius));
}

int Shape2D::SegmentsOf(int n) const {
    if (_kind == Kind::Region) return n >= 3 ? n : 0;
    return n >= 2 ? n - 1 : n;  // a lone chain point is a disc: one segment of zero length
}

void Shape2D::ReplacePath(int index, std::vector<Vector2>&& points) {
    DropUnusable(points);
    std::vector<Vector2>& old = _paths[index];
    std::vector<uint32_t>& oldSlots = _pathSlots[index];
    const int nOld = static_cast<int>(old.size()), nNew = static_cast<int>(points.size());
    const int segOld = SegmentsOf(nOld), segNew = SegmentsOf(nNew);
    const bool closed = _kind == Kind::Region;

    // Points the edit kept at both ends; segments between kept neighbours keep their slots.
    int p = 0;
    while (p < nOld && p < nNew && old[p].ExactlyEquals(points[p])) ++p;
    int q = 0;
    while (q < std::min(nOld, nNew) - p && old[nOld - 1 - q].ExactlyEquals(points[nNew - 1 - q])) ++q;

    // Segment k joins point k to k + 1; a closed path's last one joins the last point to the first.
    // Kept: those wholly in the common beginning, those wholly in the common end, and the closing
    // one when both its points were kept. A lone chain point (a disc) is its own segment.
    const int minPoints = closed ? 3 : 2;
    const bool lone = nOld == 1 || nNew == 1;
    const bool keepClosing =
        closed && segOld > 0 && segNew > 0 && p >= 1 && (q >= 1 || (p == nNew && nNew == nOld));
    const bool keepLone = lone && nOld == 1 && nNew == 1 && p == 1;
    auto keptPrefix = [&](int n) {
        return nOld >= minPoints && nNew >= minPoints ? std::max(0, std::min(p - 1, n)) : 0;
    };
    // Old segments [0, pre) and [sufOld, sufOld + suf) stay; new ones map to them likewise.
    const int pre = keptPrefix(segOld);
    const int suf = nOld >= minPoints && nNew >= minPoints ? std::max(0, q - 1) : 0;
    const int sufOld = nOld - q, sufNew = nNew - q;

    if (closed && pathCount() == 1 && segOld > 0 && 4 * (pre + suf + 1) < segNew) {
        // Most of the only path changed (a cut, a capture that reorders the outline): lay it out
        // afresh rather than take each old segment out of its cells and file each new one.
        // Slot k is segment k, as when adding them one by one to an empty shape.
        _freeSlots.clear();
        _maxSpan = 0.f;
        // A region's segment boxes are its points' (no radius): the grid takes the ring itself,
        // and its box is the only path's, so the shape's.
        _segs.resize(static_cast<size_t>(segNew));
        for (int k = 0; k < segNew; ++k) _segs[k] = {points[k], points[k + 1 == nNew ? 0 : k + 1]};
        const SegmentGrid::RingExtent ring = _grid.AssignRing(points);
        _bounds = ring.box;
        _maxSpan = ring.maxSpan;
        _changes.full = true;
        _changes.removed = true;
        _changes.added.clear();
        old.swap(points);  // the caller gets the old storage back
        oldSlots.resize(static_cast<size_t>(segNew));
        std::iota(oldSlots.begin(), oldSlots.end(), 0u);
        return;
    }

    bool removed = false;
    _grid.BeginBatch();
    for (int k = 0; k < segOld; ++k) {
        bool kept = k < pre || (k >= sufOld && k < sufOld + suf) ||
                    (closed && k == nOld - 1 && keepClosing) || (lone && keepLone);
        if (kept) continue;
        FreeSegment(oldSlots[k]);
        removed = true;
    }
    std::vector<uint32_t> slots(static_cast<size_t>(segNew));
    for (int k = 0; k < segNew; ++k) {
        if (k < pre) {
            slots[k] = oldSlots[k];
        } else if (k >= sufNew && k < sufNew + suf) {
            slots[k] = oldSlots[k - sufNew + sufOld];
        } else if (closed && k == nNew - 1 && keepClosing) {
            slots[k] = oldSlots[nOld - 1];
        } else if (lone && keepLone) {
            slots[k] = oldSlots[0];
        } else {
            int j = nNew == 1 ? 0 : (closed ? (k + 1) % nNew : k + 1);
            slots[k] = AddSegment(points[k], points[j]);
            if (!_changes.full) _changes.added.push_back(slots[k]);
        }
    }
    _grid.EndBatch();
    if (removed) _changes.removed = true;
    if (_changes.added.size() > 64 + _segs.size()) {
        // Edited far more than stepped: just test the whole shape next time.
        _changes.full = true;
        _changes.added.clear();
    }
    const bool grewOnly = segOld > 0 && !removed && p + q >= nOld;
    old.swap(points);  // the caller gets the old storage back
    oldSlots = std::move(slots);
    if (grewOnly) {
        // Nothing left the shape: the box only needs the new points.
        for (int i = p; i < nNew - q; ++i) {
            Vector2 v = old[i];
            _bounds.Add(Aabb2D::Of(v, v).Inflated(_radius));
        }
    } else {
        RecomputeBounds();
    }
}

uint32_t Shape2D::AddSegment(Vector2 a, Vector2 b) {
    uint32_t slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
        _segs[slot] = {a, b};
    } else {
        slot = static_cast<uint32_t>(_segs.size());
        _segs.push_back({a, b});
    }
    _grid.Insert(slot, SegmentBox(a, b));
    _maxSpan = std::max(_maxSpan, std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)));
    return slot;
}

void Shape2D::FreeSegment(uint32_t slot) {
    _grid.Remove(slot);
    _freeSlots.push_back(slot);
}

void Shape2D::RecomputeBounds() {
    _bounds = {};
    for (auto& path : _paths) {
        if (_kind == Kind::Region && path.size() < 3) continue;
        for (Vector2 v : path) _bounds.Add(v);
    }
    if (_kind == Kind::Chain && !_bounds.Empty()) _bounds = _bounds.Inflated(_radius);
}

// ---------------------------------------------------------------------------------------------
// Queries.

bool Shape2D::RegionContains(Vector2 p) const {
    if (!_bounds.Contains(p)) return false;
    bool inside = false;
    auto crossing = [&](const Segment& s, float& xc) {
        if ((s.a.y > p.y) == (s.b.y > p.y)) return false;
        float x = s.a.x + (p.y - s.a.y) * (s.b.x - s.a.x) / (s.b.y - s.a.y);
        xc = std::clamp(x, std::min(s.a.x, s.b.x), std::max(s.a.x, s.b.x));
        return true;
    };
    if (_grid.flat()) {
        for (uint32_t id : _grid.live()) {
            float xc;
            if (crossing(_segs[id], xc) && xc > p.x) inside = !inside;
        }
        return inside;
    }
    // Walk the row towards the nearer side; each crossing is counted in the cell it falls in.
    const int row = _grid.CellY(p.y), col = _grid.CellX(p.x), n = _grid.columns();
    const bool right = n - col <= col + 1;
    for (int x = col; x >= 0 && x < n; x += right ? 1 : -1) {
        for (uint32_t id : _grid.Cell(x, row)) {
            float xc;
            if (!crossing(_segs[id], xc) || _grid.CellX(xc) != x) continue;
            if (right ? xc > p.x : xc < p.x) inside = !inside;
        }
    }
    return inside;
}

float Shape2D::ClearMargin() const {
    // A crossing of the row through p is a.x + (p.y - a.y) (b.x - a.x) / (b.y - a.y): each
    // difference is off by at most half an ulp u of the coordinates' size, so the crossing by about
    // (span / height) u. A segment lower than the margin m cannot span p's row at p's column
    // without passing within m of p, so its crossing is clamped onto the true side; any other is
    // off by at most span u / m, below m once m^2 > span u. Four times that, and never under 0.05.
    const float size = std::max({std::fabs(_bounds.min.x), std::fabs(_bounds.min.y), std::fabs(_bounds.max.x),
                                 std::fabs(_bounds.max.y), 1.f});
    const float ulp = std::nextafter(2.f * size, INFINITY) - 2.f * size;
    const float m = 4.f * std::sqrt(std::max(_maxSpan, 1.f) * ulp);
    return std::isfinite(m) ? std::max(m, 0.05f) : INFINITY;
}

bool Shape2D::BoundaryNear(Vector2 a, Vector2 b, float distance) const {
    const float thr = distance + _radius + kTouch, thr2 = thr * thr;
    Aabb2D box = Aabb2D::Of(a, b).Inflated(distance + kTouch);
    return _grid.Query(box, [&](uint32_t id) {
        const Segment& s = _segs[id];
        return SegmentSegmentDistance2(a, b, s.a, s.b) <= thr2;
    });
}

bool Shape2D::BoundaryWithinAlong(Vector2 a, Vector2 b, float distance, Aabb2D& block) const {
    // The box BoundaryNear looks up: inside a block of empty cells it finds no candidate at all.
    if (block.Contains(Aabb2D::Of(a, b).Inflated(distance + kTouch))) return false;
    if (BoundaryNear(a, b, distance)) {
        block = {};
        return true;
    }
    // Clear here, and likely for a while: look for a block of empty cells to walk in.
    block = _grid.EmptyBlockAround(a, 4);
    return false;
}

bool Shape2D::ContainsPoint(Vector2 p) const {
    return NearSegment(p, p, 0.f);
}

bool Shape2D::NearSegment(Vector2 a, Vector2 b, float distance) const {
    switch (_kind) {
        case Kind::Empty:
            return false;
        case Kind::Circle: {
            float thr = _radius + distance + kTouch;
            return PointSegmentDistance2(_center, a, b) <= thr * thr;
        }
        case Kind::Chain:
            return BoundaryNear(a, b, distance);
        case Kind::Region:
            return RegionContains(a) || BoundaryNear(a, b, distance);
    }
    return false;
}

bool Shape2D::Raycast(Vector2 o, Vector2 d, float tmax, float& t, Vector2& normal) const {
    if (_kind == Kind::Empty) return false;
    if (_kind == Kind::Circle) return RayCircle(o, d, tmax, _center, _radius + kTouch, t, normal);
    if (ContainsPoint(o)) {
        t = 0.f;
        normal = -d;
        return true;
    }
    return RaycastOutside(o, d, tmax, t, normal);
}

bool Shape2D::RaycastOutside(Vector2 o, Vector2 d, float tmax, float& t, Vector2& normal) const {
    if (_kind != Kind::Region && _kind != Kind::Chain) return false;
    bool hit = false;
    float best = tmax;
    Vector2 bestN;
    const bool chain = _kind == Kind::Chain;
    _grid.Ray(o, d, tmax, [&](const uint32_t* ids, size_t count, float exit) {
        for (size_t i = 0; i < count; ++i) {
            const Segment& s = _segs[ids[i]];
            float st;
            Vector2 sn;
            bool h = chain ? RayCapsule(o, d, best, s.a, s.b, _radius, st, sn)
                           : RaySegment(o, d, best, s.a, s.b, st, sn);
            if (h && (!hit || st < best)) {
                hit = true;
                best = st;
                bestN = sn;
            }
        }
        return hit && best <= exit;
    });
    if (!hit) return false;
    t = best;
    normal = bestN;
    return true;
}

namespace {
// Inside a convex quadrilateral of either winding (its edges included); a flat one has no inside.
bool InConvexQuad(const Vector2 (&v)[4], Vector2 p) {
    double area = Orient(v[0], v[1], v[2]) + Orient(v[0], v[2], v[3]);
    if (std::fabs(area) <= 1e-12) return false;
    for (int i = 0; i < 4; ++i) {
        double o = Orient(v[i], v[(i + 1) % 4], p);
        if (area > 0 ? o < 0 : o > 0) return false;
    }
    return true;
}
}  // namespace

bool Shape2D::OverlapConvexQuad(const Vector2 (&v)[4]) const {
    if (_kind == Kind::Empty || _bounds.Empty()) return false;
    Aabb2D box;
    for (Vector2 c : v) box.Add(c);
    if (!box.Inflated(kTouch).Overlaps(_bounds)) return false;
    if (_kind == Kind::Circle) {
        if (InConvexQuad(v, _center)) return true;
        const float reach = (_radius + kTouch) * (_radius + kTouch);
        for (int i = 0; i < 4; ++i)
            if (PointSegmentDistance2(_center, v[i], v[(i + 1) % 4]) <= reach) return true;
        return false;
    }
    for (int i = 0; i < 4; ++i)
        if (BoundaryNear(v[i], v[(i + 1) % 4], 0.f)) return true;
    // No boundary meets the box's edges: either one holds the other, or they are apart.
    if (_kind == Kind::Region && RegionContains(v[0])) return true;
    for (auto& path : _paths) {
        if (path.empty() || (_kind == Kind::Region && path.size() < 3)) continue;
        if (InConvexQuad(v, path[0])) return true;
    }
    return false;
}

bool Shape2D::Overlap(const Shape2D& a, const Shape2D& b) {
    if (a.empty() || b.empty() || a._bounds.Empty() || b._bounds.Empty()) return false;
    if (!a._bounds.Inflated(kTouch).Overlaps(b._bounds)) return false;
    if (a._kind == Kind::Circle) return b.NearSegment(a._center, a._center, a._radius);
    if (b._kind == Kind::Circle) return a.NearSegment(b._center, b._center, b._radius);

    // Boundaries within reach: walk whichever shape has fewer segments where the boxes meet,
    // testing each against the other's grid.
    const Shape2D& s = a.segmentCount() <= b.segmentCount() ? a : b;
    const Shape2D& l = &s == &a ? b : a;
    Aabb2D meet{{std::max(s._bounds.min.x, l._bounds.min.x) - kTouch,
                 std::max(s._bounds.min.y, l._bounds.min.y) - kTouch},
                {std::min(s._bounds.max.x, l._bounds.max.x) + kTouch,
                 std::min(s._bounds.max.y, l._bounds.max.y) + kTouch}};
    thread_local std::vector<uint32_t> fromS, fromL;
    fromS.clear();
    fromL.clear();
    s._grid.Query(meet, [&](uint32_t id) {
        fromS.push_back(id);
        return false;
    });
    const size_t cap = fromS.size();
    bool lFewer = !l._grid.Query(meet, [&](uint32_t id) {
        fromL.push_back(id);
        return fromL.size() >= cap;
    });
    const Shape2D& walker = lFewer ? l : s;
    const Shape2D& other = lFewer ? s : l;
    const std::vector<uint32_t>& ids = lFewer ? fromL : fromS;
    for (uint32_t id : ids) {
        const Segment& seg = walker._segs[id];
        if (other.BoundaryNear(seg.a, seg.b, walker._radius)) return true;
    }
    // Otherwise one lies wholly inside the other, or they are apart: one point per path decides.
    auto anyPathInside = [](const Shape2D& inner, const Shape2D& outer) {
        if (outer._kind != Kind::Region) return false;
        for (auto& path : inner._paths) {
            if (path.empty() || (inner._kind == Kind::Region && path.size() < 3)) continue;
            if (outer.RegionContains(path[0])) return true;
        }
        return false;
    };
    return anyPathInside(s, l) || anyPathInside(l, s);
}
