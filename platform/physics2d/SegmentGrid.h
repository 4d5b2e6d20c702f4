#pragma once
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "core/types/Maths.h"
#include "platform/physics2d/Aabb2D.h"

// Uniform grid over the boxes of one shape's segments, so that queries near a point, along a
// ray or across a row only look at the segments there. Inserting and removing one segment
// touches only its cells; the grid is laid out again (amortised) when the shape outgrows it.
// Small shapes skip the cells and are scanned whole.
// The cells share one array of ids, each cell a stretch of it: a layout counts first and files
// once, with no storage per cell; a cell that outgrows its stretch between layouts moves to the
// end of the array.
class SegmentGrid {
public:
    void Clear();
    void Insert(uint32_t id, const Aabb2D& box);
    // Takes every segment out and files the segments of the closed path `points` (id k joins
    // point k to k + 1, the last one back to the first), as RemoveAll, a batch inserting their
    // boxes in order and EndBatch would. The points must be finite. Returns the box of the
    // points and the widest segment's larger side, which the shape keeps too.
    struct RingExtent {
        Aabb2D box;
        float maxSpan = 0.f;
    };
    RingExtent AssignRing(std::span<const Vector2> points);
    // Between these, inserted boxes are only recorded; the end files them in one go (or lays
    // the grid out again when that is cheaper).
    void BeginBatch();
    void EndBatch();
    void Remove(uint32_t id);
    // Takes every segment out at once, keeping the layout for what is inserted next.
    void RemoveAll();
    int count() const { return static_cast<int>(_live.size()); }
    const Aabb2D& box(uint32_t id) const { return _boxes[id]; }

    // Calls f(id) for every segment whose box overlaps `query` (a segment may come more than
    // once); f returns true to stop. Returns whether it was stopped.
    template <class F>
    bool Query(const Aabb2D& query, F&& f) const {
        if (_nx == 0) {
            for (uint32_t id : _live)
                if (_boxes[id].Overlaps(query) && f(id)) return true;
            return false;
        }
        if (!query.Overlaps(_extent)) return false;
        int x0 = CellX(query.min.x), x1 = CellX(query.max.x), y0 = CellY(query.min.y),
            y1 = CellY(query.max.y);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (uint32_t id : Cell(x, y))
                    if (_boxes[id].Overlaps(query) && f(id)) return true;
        return false;
    }

    // Walks the cells met by the ray o + d t, 0 <= t <= tmax (d of unit length), nearest first:
    // f(ids, count, tExit) sees each cell's segments and the ray distance at which the ray
    // leaves the cell; f returns true to stop.
    template <class F>
    void Ray(Vector2 o, Vector2 d, float tmax, F&& f) const {
        if (_nx == 0) {
            if (!_live.empty()) f(_live.data(), _live.size(), tmax);
            return;
        }
        float t0 = 0.f, t1 = tmax;
        if (!ClipRay(o, d, t0, t1)) return;
        Vector2 p = o + d * t0;
        int x = CellX(p.x), y = CellY(p.y);
        int sx = d.x > 0.f ? 1 : (d.x < 0.f ? -1 : 0), sy = d.y > 0.f ? 1 : (d.y < 0.f ? -1 : 0);
        const float inf = std::numeric_limits<float>::infinity();
        float nextX = sx > 0 ? _origin.x + (x + 1) * _h : _origin.x + x * _h;
        float nextY = sy > 0 ? _origin.y + (y + 1) * _h : _origin.y + y * _h;
        float tX = sx != 0 ? (nextX - o.x) / d.x : inf, tY = sy != 0 ? (nextY - o.y) / d.y : inf;
        float dX = sx != 0 ? _h / std::fabs(d.x) : inf, dY = sy != 0 ? _h / std::fabs(d.y) : inf;
        // A straight walk meets at most every column and every row once; the bound also ends
        // walks whose crossing distances went NaN.
        for (int steps = _nx + _ny + 1; steps > 0; --steps) {
            float exit = std::min(std::min(tX, tY), t1);
            const CellSpan& cell = _cells[Index(x, y)];
            if (cell.size != 0 && f(_ids.data() + cell.start, cell.size, exit)) return;
            if (exit >= t1) return;
            if (tX < tY) {
                x += sx;
                tX += dX;
                if (x < 0 || x >= _nx) return;
            } else {
                y += sy;
                tY += dY;
                if (y < 0 || y >= _ny) return;
            }
        }
    }

    // A box around p covering only empty cells, up to `reach` cells out on each side, such that
    // any box inside it looks up none but those cells (Query finds nothing there). Empty when p's
    // own cell holds a segment or the shape is scanned whole.
    Aabb2D EmptyBlockAround(Vector2 p, int reach) const;

    // Layout, for walks along one row of cells (containment counting).
    bool flat() const { return _nx == 0; }
    const std::vector<uint32_t>& live() const { return _live; }
    int columns() const { return _nx; }
    int rows() const { return _ny; }
    const Aabb2D& extent() const { return _extent; }
    // Clamped to the grid, whatever the value (huge, infinite or NaN).
    int CellX(float x) const {
        return Maths::FloorToIntClamped((double(x) - _origin.x) * _inv, 0, std::max(_nx - 1, 0));
    }
    int CellY(float y) const {
        return Maths::FloorToIntClamped((double(y) - _origin.y) * _inv, 0, std::max(_ny - 1, 0));
    }
    std::span<const uint32_t> Cell(int x, int y) const {
        const CellSpan& c = _cells[Index(x, y)];
        return {_ids.data() + c.start, c.size};
    }

private:
    int Index(int x, int y) const { return y * _nx + x; }
    bool ClipRay(Vector2 o, Vector2 d, float& t0, float& t1) const;
    // The segment boxes of the closed path into _boxes, with the points' box, the widest segment
    // and the sum of the boxes' larger sides (in order) added to what ring and sumSize hold.
    void RingBoxes(std::span<const Vector2> points, RingExtent& ring, double& sumSize);
    // CellX and CellY of every point, into pc[2k] and pc[2k + 1].
    void RingCells(std::span<const Vector2> points, int32_t* pc) const;
    void Rebuild();
    // The cells' size and place for the live boxes, given the box of them all and the sum of
    // their larger sides in live order; false when the grid went flat instead.
    bool Layout(const Aabb2D& all, double sumSize);
    // Files the live segments into the cells their _ranges cover.
    void FileRanges();
    // Gives every cell counted since the layout its stretch of the array, then empties it.
    void PlaceCells();
    void AddToCells(uint32_t id);
    // Empties every cell, keeping the layout (and the array's contents, for a layout to reuse).
    void EmptyCells();
    // Back to no cells at all (a flat or empty shape).
    void DropCells();
    // Room for one more id in cell `index`, moving it to the end of the array when it is full.
    void Grow(uint32_t index);

    // A cell's ids are _ids[start, start + size); up to cap fit before it must move.
    struct CellSpan {
        uint32_t start = 0, size = 0, cap = 0;
    };

    std::vector<Aabb2D> _boxes;
    std::vector<int32_t> _livePos;  // id -> position in _live, or -1
    std::vector<uint32_t> _live;
    std::vector<CellSpan> _cells;
    std::vector<uint32_t> _ids;
    // Cells given room since the last layout: only these need emptying for the next.
    std::vector<uint32_t> _filled;
    // AssignRing's walk: segments [from, to) in one cell, or one segment over several.
    struct Run {
        uint32_t cell, from, to;
    };
    static constexpr uint32_t kSeveralCells = UINT32_MAX;
    std::vector<Run> _runs;
    // Rebuild's cell ranges per segment (x0, x1, y0, y1), or AssignRing's cell per point (x, y),
    // kept to save the allocation.
    std::vector<int32_t> _ranges;
    Aabb2D _extent;
    Vector2 _origin;
    float _h = 1.f, _inv = 1.f;
    int _nx = 0, _ny = 0;
    size_t _builtCount = 0;
    bool _batching = false;
    // _live and _livePos are both 0, 1, 2, ... (as AssignRing leaves them), so the next ring
    // only trims or extends them.
    bool _liveInOrder = false;
    std::vector<uint32_t> _pending;  // inserted during the batch, not yet in the cells
    struct Removal {
        uint32_t id;
        Aabb2D box;
    };
    std::vector<Removal> _pendingRemovals;  // taken out during the batch, still in the cells
    void RemoveFromCells(uint32_t id, const Aabb2D& box);
};
