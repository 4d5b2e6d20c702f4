#include "platform/physics2d/SegmentGrid.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {
// Up to this many segments a shape is scanned whole; the cells pay off beyond it.
constexpr size_t kFlatMax = 12;
}  // namespace

void SegmentGrid::Clear() {
    _liveInOrder = false;
    _pending.clear();
    _batching = false;
    _boxes.clear();
    _livePos.clear();
    _live.clear();
    DropCells();
    _extent = {};
    _nx = _ny = 0;
    _builtCount = 0;
}

void SegmentGrid::Insert(uint32_t id, const Aabb2D& box) {
    _liveInOrder = false;
    if (id >= _boxes.size()) {
        _boxes.resize(id + 1);
        _livePos.resize(id + 1, -1);
    }
    if (_livePos[id] >= 0) Remove(id);
    _boxes[id] = box;
    _livePos[id] = static_cast<int32_t>(_live.size());
    _live.push_back(id);
    if (_batching) {
        _pending.push_back(id);
        return;
    }
    if (_nx == 0) {
        if (_live.size() > kFlatMax) Rebuild();
        return;
    }
    // Outgrown: a box outside the cells, or far more segments than the cell size was chosen for.
    if (!_extent.Contains(box) || _live.size() > 4 * _builtCount + 64) {
        Rebuild();
        return;
    }
    AddToCells(id);
}

void SegmentGrid::BeginBatch() {
    _batching = true;
    _pending.clear();
    _pendingRemovals.clear();
}

void SegmentGrid::EndBatch() {
    _batching = false;
    if (_nx == 0) {
        if (_live.size() > kFlatMax) Rebuild();
    } else if (!_live.empty()) {
        // Lay the cells out again when the shape outgrew or far outnumbers them, or when most of
        // it changed anyway; otherwise file the changes one by one.
        bool rebuild = _live.size() > 4 * _builtCount + 64 || 8 * _live.size() < _builtCount ||
                       2 * (_pending.size() + _pendingRemovals.size()) > _live.size();
        for (size_t i = 0; i < _pending.size() && !rebuild; ++i)
            if (_livePos[_pending[i]] >= 0 && !_extent.Contains(_boxes[_pending[i]])) rebuild = true;
        if (rebuild) {
            Rebuild();
        } else {
            for (const Removal& r : _pendingRemovals) RemoveFromCells(r.id, r.box);
            for (uint32_t id : _pending)
                if (_livePos[id] >= 0) AddToCells(id);
        }
    }
    if (_nx != 0 && _live.empty()) DropCells();
    _pending.clear();
    _pendingRemovals.clear();
}

void SegmentGrid::Remove(uint32_t id) {
    if (id >= _livePos.size() || _livePos[id] < 0) return;
    _liveInOrder = false;
    if (_nx != 0) {
        if (!_batching)
            RemoveFromCells(id, _boxes[id]);
        else if (std::find(_pending.begin(), _pending.end(), id) == _pending.end())
            _pendingRemovals.push_back({id, _boxes[id]});
    }
    int32_t pos = _livePos[id];
    uint32_t last = _live.back();
    _live[pos] = last;
    _livePos[last] = pos;
    _live.pop_back();
    _livePos[id] = -1;
    if (_live.empty() && !_batching) DropCells();
}

void SegmentGrid::RemoveAll() {
    _liveInOrder = false;
    for (uint32_t id : _live) _livePos[id] = -1;
    _live.clear();
    EmptyCells();
    _ids.clear();  // cells refilled one by one take room from the end
    _pending.clear();
    _pendingRemovals.clear();
}

void SegmentGrid::EmptyCells() {
    if (_filled.size() * 4 < _cells.size()) {
        for (uint32_t c : _filled) _cells[c] = {};
    } else {
        std::fill(_cells.begin(), _cells.end(), CellSpan{});
    }
    _filled.clear();
}

void SegmentGrid::DropCells() {
    _cells.clear();
    _ids.clear();
    _filled.clear();
    _nx = _ny = 0;
}

void SegmentGrid::Rebuild() {
    Aabb2D all;
    double sumSize = 0.0;
    for (uint32_t id : _live) {
        all.Add(_boxes[id]);
        Vector2 s = _boxes[id].Size();
        sumSize += std::max(s.x, s.y);
    }
    if (!Layout(all, sumSize)) return;
    _ranges.resize(4 * _live.size());
    int32_t* r = _ranges.data();
    for (uint32_t id : _live) {
        const Aabb2D& b = _boxes[id];
        r[0] = CellX(b.min.x);
        r[1] = CellX(b.max.x);
        r[2] = CellY(b.min.y);
        r[3] = CellY(b.max.y);
        r += 4;
    }
    FileRanges();
}

SegmentGrid::RingExtent SegmentGrid::AssignRing(std::span<const Vector2> points) {
    const size_t n = points.size();
    _boxes.resize(n);
    // The segments' boxes together are the points' box.
    RingExtent ring;
    double sumSize = 0.0;
    RingBoxes(points, ring, sumSize);
    const Aabb2D& all = ring.box;
    const size_t inOrder = _liveInOrder ? std::min(n, _live.size()) : 0;
    _livePos.resize(n);
    std::iota(_livePos.begin() + static_cast<std::ptrdiff_t>(inOrder), _livePos.end(),
              static_cast<int32_t>(inOrder));
    _live.resize(n);
    std::iota(_live.begin() + static_cast<std::ptrdiff_t>(inOrder), _live.end(),
              static_cast<uint32_t>(inOrder));
    _liveInOrder = true;
    _batching = false;
    _pending.clear();
    _pendingRemovals.clear();
    // What a batch of them all would end in: every segment is new, so a grid with cells is laid
    // out again, and a flat one once it is large enough.
    if (_nx == 0 ? n <= kFlatMax : n == 0) {
        if (_nx != 0) DropCells();
        return ring;
    }
    if (!Layout(all, sumSize)) return ring;
    // A cell column is monotonic in x (so is a row in y): a segment's cells run between its two
    // points' cells, each point looked up once. Most segments lie in one cell, and mostly in the
    // previous segment's: such a run is counted and filed in one go. Ids are segment numbers
    // (the live list is in order), so every cell gets its ids in the live order.
    // Point k's cell is pc[2k], pc[2k + 1]; the first point's is repeated after the last.
    _ranges.resize(2 * n + 2);
    int32_t* pc = _ranges.data();
    RingCells(points, pc);
    pc[2 * n] = pc[0];
    pc[2 * n + 1] = pc[1];
    // Counted in one walk that notes the runs, filed from the notes.
    EmptyCells();
    _cells.resize(static_cast<size_t>(_nx) * _ny);
    _runs.clear();
    for (size_t k = 0; k < n;) {
        const int32_t* a = pc + 2 * k;
        const int32_t* b = a + 2;
        if (a[0] == b[0] && a[1] == b[1]) {
            size_t end = k + 1;
            while (end < n && pc[2 * end + 2] == a[0] && pc[2 * end + 3] == a[1]) ++end;
            const uint32_t c = static_cast<uint32_t>(Index(a[0], a[1]));
            if (_cells[c].size == 0) _filled.push_back(c);
            _cells[c].size += static_cast<uint32_t>(end - k);
            _runs.push_back({c, static_cast<uint32_t>(k), static_cast<uint32_t>(end)});
            k = end;
            continue;
        }
        for (int y = std::min(a[1], b[1]); y <= std::max(a[1], b[1]); ++y)
            for (int x = std::min(a[0], b[0]); x <= std::max(a[0], b[0]); ++x) {
                const uint32_t c = static_cast<uint32_t>(Index(x, y));
                if (_cells[c].size++ == 0) _filled.push_back(c);
            }
        _runs.push_back({kSeveralCells, static_cast<uint32_t>(k), static_cast<uint32_t>(k + 1)});
        ++k;
    }
    PlaceCells();
    for (const Run& run : _runs) {
        if (run.cell != kSeveralCells) {
            CellSpan& cell = _cells[run.cell];
            for (uint32_t k = run.from; k < run.to; ++k) _ids[cell.start + cell.size++] = k;
            continue;
        }
        const int32_t* a = pc + 2 * run.from;
        const int32_t* b = a + 2;
        for (int y = std::min(a[1], b[1]); y <= std::max(a[1], b[1]); ++y)
            for (int x = std::min(a[0], b[0]); x <= std::max(a[0], b[0]); ++x) {
                CellSpan& cell = _cells[static_cast<size_t>(Index(x, y))];
                _ids[cell.start + cell.size++] = run.from;
            }
    }
    _builtCount = n;
    return ring;
}

namespace {
// A point's two cell lookups side by side, lane for lane the double steps of CellX and CellY.
using Doubles = double __attribute__((vector_size(16)));
// A segment's two points (a.x, a.y, b.x, b.y), or a box (min.x, min.y, max.x, max.y).
using Floats = float __attribute__((vector_size(16)));

}  // namespace

void SegmentGrid::RingBoxes(std::span<const Vector2> points, RingExtent& ring, double& sumSize) {
    // Lane for lane Aabb2D::Of and Aabb2D::Add: std::min(u, v) is v < u ? v : u and std::max(u, v)
    // is u < v ? v : u, so ties and the order of the points give what the scalar steps give.
    const size_t n = points.size();
    Floats lo{ring.box.min.x, ring.box.min.y, 0.f, 0.f}, hi{ring.box.max.x, ring.box.max.y, 0.f, 0.f};
    double sum = sumSize;
    float widest = ring.maxSpan;
    for (size_t k = 0; k < n; ++k) {
        Floats seg;  // a.x, a.y, b.x, b.y
        if (k + 1 < n) {
            std::memcpy(&seg, &points[k], sizeof seg);
        } else {
            seg = Floats{points[k].x, points[k].y, points[0].x, points[0].y};
        }
        const Floats turned = __builtin_shufflevector(seg, seg, 2, 3, 0, 1);  // b.x, b.y, a.x, a.y
        const Floats least = turned < seg ? turned : seg, most = turned < seg ? seg : turned;
        const Floats box = __builtin_shufflevector(least, most, 0, 1, 4, 5);  // min, then max
        _boxes[k] = {{box[0], box[1]}, {box[2], box[3]}};
        lo = seg < lo ? seg : lo;
        hi = hi < seg ? seg : hi;
        const Floats size = most - least;
        const float side = std::max(size[0], size[1]);
        sum += side;
        widest = std::max(widest, side);
    }
    sumSize = sum;
    ring.maxSpan = widest;
    ring.box = {{lo[0], lo[1]}, {hi[0], hi[1]}};
}

void SegmentGrid::RingCells(std::span<const Vector2> points, int32_t* pc) const {
    const Doubles origin{_origin.x, _origin.y}, inv{_inv, _inv}, zero{0.0, 0.0};
    const Doubles top{static_cast<double>(std::max(_nx - 1, 0)), static_cast<double>(std::max(_ny - 1, 0))};
    for (size_t k = 0; k < points.size(); ++k) {
        Doubles v = (Doubles{points[k].x, points[k].y} - origin) * inv;
        // As FloorToIntClamped with a low bound of 0: below it (or NaN) gives 0, from the top
        // cell's number on that number, and between them truncation is the floor.
        auto inside = v >= zero;
        using Mask = decltype(inside);
        v = reinterpret_cast<Doubles>(reinterpret_cast<Mask>(v) & inside);
        auto over = v >= top;
        v = reinterpret_cast<Doubles>((reinterpret_cast<Mask>(top) & over) |
                                      (reinterpret_cast<Mask>(v) & ~over));
        pc[2 * k] = static_cast<int32_t>(v[0]);
        pc[2 * k + 1] = static_cast<int32_t>(v[1]);
    }
}

bool SegmentGrid::Layout(const Aabb2D& all, double sumSize) {
    if (_live.empty()) {
        DropCells();
        return false;
    }
    const size_t n = _live.size();
    Vector2 size = all.Size();
    // Room to grow in every direction, so a trail that keeps extending is laid out again rarely.
    float margin = 0.25f * std::max(size.x, size.y) + static_cast<float>(sumSize / n) + 1e-3f;
    _extent = all.Inflated(margin);
    Vector2 ext = _extent.Size();
    if (!std::isfinite(margin) || !std::isfinite(ext.x) || !std::isfinite(ext.y)) {
        // Boxes without a finite extent (NaN or overflowing coordinates) cannot be cut into
        // cells: scan the shape whole, which stays correct.
        DropCells();
        _builtCount = n;
        return false;
    }
    // About four cells per segment over the box, but never cells much smaller than a segment.
    float h = std::sqrt(ext.x * ext.y / (4.f * n));
    h = std::max(h, 0.5f * static_cast<float>(sumSize / n));
    h = std::max(h, 1e-3f * std::max(ext.x, ext.y));
    h = std::max(h, 1e-6f);
    for (;;) {
        _nx = std::max(1, static_cast<int>(std::ceil(ext.x / h)));
        _ny = std::max(1, static_cast<int>(std::ceil(ext.y / h)));
        if (static_cast<size_t>(_nx) * _ny <= 8 * n + 64) break;
        h *= 1.25f;
    }
    _h = h;
    _inv = 1.f / h;
    _origin = _extent.min;
    _extent.max = {_origin.x + _nx * h, _origin.y + _ny * h};
    return true;
}

void SegmentGrid::FileRanges() {
    // Most cells of an outline's grid stay empty; only those filled since the last layout are
    // emptied. Then each cell's ids are counted, given their stretch of the array and filed, in
    // the order of the live list. Most segments lie in a single cell.
    EmptyCells();
    _cells.resize(static_cast<size_t>(_nx) * _ny);
    const int32_t* r = _ranges.data();
    for (size_t i = 0; i < _live.size(); ++i, r += 4) {
        if (r[0] == r[1] && r[2] == r[3]) {
            const uint32_t c = static_cast<uint32_t>(Index(r[0], r[2]));
            if (_cells[c].size++ == 0) _filled.push_back(c);
            continue;
        }
        for (int y = r[2]; y <= r[3]; ++y)
            for (int x = r[0]; x <= r[1]; ++x) {
                const uint32_t c = static_cast<uint32_t>(Index(x, y));
                if (_cells[c].size++ == 0) _filled.push_back(c);
            }
    }
    PlaceCells();
    r = _ranges.data();
    for (uint32_t id : _live) {
        if (r[0] == r[1] && r[2] == r[3]) {
            CellSpan& cell = _cells[static_cast<size_t>(Index(r[0], r[2]))];
            _ids[cell.start + cell.size++] = id;
        } else {
            for (int y = r[2]; y <= r[3]; ++y)
                for (int x = r[0]; x <= r[1]; ++x) {
                    CellSpan& cell = _cells[static_cast<size_t>(Index(x, y))];
                    _ids[cell.start + cell.size++] = id;
                }
        }
        r += 4;
    }
    _builtCount = _live.size();
}

void SegmentGrid::PlaceCells() {
    // Each counted cell gets a stretch of the array as long as its count, and is emptied to be filled.
    uint32_t total = 0;
    for (uint32_t c : _filled) {
        CellSpan& cell = _cells[c];
        cell.start = total;
        cell.cap = cell.size;
        total += cell.size;
        cell.size = 0;
    }
    _ids.resize(total);
}

void SegmentGrid::Grow(uint32_t index) {
    CellSpan& c = _cells[index];
    if (c.cap == 0) _filled.push_back(index);
    const uint32_t cap = std::max<uint32_t>(4, 2 * c.cap);
    const uint32_t start = static_cast<uint32_t>(_ids.size());
    _ids.resize(start + cap);
    std::copy_n(_ids.begin() + c.start, c.size, _ids.begin() + start);
    c.start = start;
    c.cap = cap;
}

void SegmentGrid::AddToCells(uint32_t id) {
    const Aabb2D& b = _boxes[id];
    int x0 = CellX(b.min.x), x1 = CellX(b.max.x), y0 = CellY(b.min.y), y1 = CellY(b.max.y);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const uint32_t index = static_cast<uint32_t>(Index(x, y));
            if (_cells[index].size == _cells[index].cap) Grow(index);
            CellSpan& cell = _cells[index];
            _ids[cell.start + cell.size++] = id;
        }
}

void SegmentGrid::RemoveFromCells(uint32_t id, const Aabb2D& b) {
    int x0 = CellX(b.min.x), x1 = CellX(b.max.x), y0 = CellY(b.min.y), y1 = CellY(b.max.y);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            CellSpan& cell = _cells[static_cast<size_t>(Index(x, y))];
            uint32_t* first = _ids.data() + cell.start;
            uint32_t* last = first + cell.size;
            uint32_t* it = std::find(first, last, id);
            if (it != last) {
                *it = *(last - 1);
                --cell.size;
            }
        }
}

Aabb2D SegmentGrid::EmptyBlockAround(Vector2 p, int reach) const {
    if (_nx == 0) return {};
    int x0 = CellX(p.x), y0 = CellY(p.y);
    if (_cells[static_cast<size_t>(Index(x0, y0))].size != 0) return {};
    int x1 = x0, y1 = y0;
    auto emptyColumn = [&](int x) {
        for (int y = y0; y <= y1; ++y)
            if (_cells[static_cast<size_t>(Index(x, y))].size != 0) return false;
        return true;
    };
    auto emptyRow = [&](int y) {
        for (int x = x0; x <= x1; ++x)
            if (_cells[static_cast<size_t>(Index(x, y))].size != 0) return false;
        return true;
    };
    for (int step = 0; step < reach; ++step) {
        // Each side moves out by a strip of cells that are all empty.
        const int was = (x1 - x0) + (y1 - y0);
        if (x0 > 0 && emptyColumn(x0 - 1)) --x0;
        if (x1 < _nx - 1 && emptyColumn(x1 + 1)) ++x1;
        if (y0 > 0 && emptyRow(y0 - 1)) --y0;
        if (y1 < _ny - 1 && emptyRow(y1 + 1)) ++y1;
        if ((x1 - x0) + (y1 - y0) == was) break;
    }
    // A quarter cell in from the block's sides. Cell lookups are monotonic, so a box inside
    // stays in these cells once the corners themselves are checked (which covers the rounding).
    const double ox = _origin.x, oy = _origin.y, h = _h;
    Aabb2D block{{static_cast<float>(ox + (x0 + 0.25) * h), static_cast<float>(oy + (y0 + 0.25) * h)},
                 {static_cast<float>(ox + (x1 + 0.75) * h), static_cast<float>(oy + (y1 + 0.75) * h)}};
    if (block.Empty() || CellX(block.min.x) < x0 || CellX(block.max.x) > x1 || CellY(block.min.y) < y0 ||
        CellY(block.max.y) > y1)
        return {};
    return block;
}

bool SegmentGrid::ClipRay(Vector2 o, Vector2 d, float& t0, float& t1) const {
    const float axes[2][3] = {{o.x, d.x, 0.f}, {o.y, d.y, 0.f}};
    const float lo[2] = {_extent.min.x, _extent.min.y}, hi[2] = {_extent.max.x, _extent.max.y};
    for (int a = 0; a < 2; ++a) {
        float oa = axes[a][0], da = axes[a][1];
        if (da == 0.f) {
            if (oa < lo[a] || oa > hi[a]) return false;
            continue;
        }
        float ta = (lo[a] - oa) / da, tb = (hi[a] - oa) / da;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}
