#include "platform/physics2d/SegmentGrid.h"

#include <algorithm>

namespace {
// Up to this many segments a shape is scanned whole; the cells pay off beyond it.
constexpr size_t kFlatMax = 12;
}  // namespace

void SegmentGrid::Clear() {
    _pending.clear();
    _batching = false;
    _boxes.clear();
    _livePos.clear();
    _live.clear();
    _cells.clear();
    _filled.clear();
    _extent = {};
    _nx = _ny = 0;
    _builtCount = 0;
}

void SegmentGrid::Insert(uint32_t id, const Aabb2D& box) {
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
    if (_nx != 0 && _live.empty()) {
        _cells.clear();
        _filled.clear();
        _nx = _ny = 0;
    }
    _pending.clear();
    _pendingRemovals.clear();
}

void SegmentGrid::Remove(uint32_t id) {
    if (id >= _livePos.size() || _livePos[id] < 0) return;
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
    if (_live.empty() && !_batching) {
        _cells.clear();
        _filled.clear();
        _nx = _ny = 0;
    }
}

void SegmentGrid::RemoveAll() {
    for (uint32_t id : _live) _livePos[id] = -1;
    _live.clear();
    for (uint32_t c : _filled) _cells[c].clear();
    _filled.clear();
    _pending.clear();
    _pendingRemovals.clear();
}

void SegmentGrid::Rebuild() {
    if (_live.empty()) {
        _cells.clear();
        _filled.clear();
        _nx = _ny = 0;
        return;
    }
    Aabb2D all;
    double sumSize = 0.0;
    for (uint32_t id : _live) {
        all.Add(_boxes[id]);
        Vector2 s = _boxes[id].Size();
        sumSize += std::max(s.x, s.y);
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
        _cells.clear();
        _filled.clear();
        _nx = _ny = 0;
        _builtCount = n;
        return;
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
    // Keep the cells' storage: a shape laid out again usually needs about as much. Most cells of
    // an outline's grid stay empty; only those filled since the last layout are emptied.
    if (_filled.size() * 4 < _cells.size()) {
        for (uint32_t c : _filled) _cells[c].clear();
    } else {
        for (auto& cell : _cells) cell.clear();
    }
    _filled.clear();
    _cells.resize(static_cast<size_t>(_nx) * _ny);
    for (uint32_t id : _live) AddToCells(id);
    _builtCount = n;
}

void SegmentGrid::AddToCells(uint32_t id) {
    const Aabb2D& b = _boxes[id];
    int x0 = CellX(b.min.x), x1 = CellX(b.max.x), y0 = CellY(b.min.y), y1 = CellY(b.max.y);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            auto& cell = _cells[Index(x, y)];
            if (cell.empty()) _filled.push_back(static_cast<uint32_t>(Index(x, y)));
            cell.push_back(id);
        }
}

void SegmentGrid::RemoveFromCells(uint32_t id, const Aabb2D& b) {
    int x0 = CellX(b.min.x), x1 = CellX(b.max.x), y0 = CellY(b.min.y), y1 = CellY(b.max.y);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            auto& cell = _cells[Index(x, y)];
            auto it = std::find(cell.begin(), cell.end(), id);
            if (it != cell.end()) {
                *it = cell.back();
                cell.pop_back();
            }
        }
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
