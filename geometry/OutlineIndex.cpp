#include "geometry/OutlineIndex.h"

#include <algorithm>
#include <cmath>

namespace {

// Edges per band, on average: a band then holds the few edges a horizontal line meets.
constexpr size_t kEdgesPerBand = 2;
constexpr size_t kMaxBands = 1 << 14;

}  // namespace

void OutlineIndex::Clear() {
    _minY = 0.f;
    _spanLo = 0.f;
    _spanHi = -1.f;
    _scale = 0.f;
    _start.clear();
    _edges.clear();
}

// Monotonic in y (a difference and a product by a positive constant round monotonically, and
// the ends clamp), so an edge filed from the band of its lowest y to the band of its highest
// covers every y between, infinite ends included.
int OutlineIndex::Band(float y) const {
    if (!(y > _minY)) return 0;
    float f = (y - _minY) * _scale;
    int last = bandCount() - 1;
    return f < static_cast<float>(last) ? static_cast<int>(f) : last;
}

void OutlineIndex::Build(std::span<const Vector2> polygon) {
    Clear();
    const size_t n = polygon.size();
    // Only edges with two different ends that are numbers can ever flip the test: a horizontal
    // edge fails the half-open span, and so does any comparison with NaN. An infinite end does
    // count (the crossing then lies at the finite end's x).
    auto votes = [](Vector2 a, Vector2 b) { return !std::isnan(a.y) && !std::isnan(b.y) && a.y != b.y; };
    float lo = 0.f, hi = 0.f, spanLo = 0.f, spanHi = 0.f;
    bool anyFinite = false;
    size_t voters = 0;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vector2 a = polygon[i], b = polygon[j];
        if (!votes(a, b)) continue;
        float mn = std::min(a.y, b.y), mx = std::max(a.y, b.y);
        spanLo = voters == 0 ? mn : std::min(spanLo, mn);
        spanHi = voters == 0 ? mx : std::max(spanHi, mx);
        ++voters;
        for (float y : {a.y, b.y}) {
            if (!std::isfinite(y)) continue;
            lo = anyFinite ? std::min(lo, y) : y;
            hi = anyFinite ? std::max(hi, y) : y;
            anyFinite = true;
        }
    }
    if (voters == 0) {
        _start.assign(1, 0);
        return;
    }
    _spanLo = spanLo;
    _spanHi = spanHi;
    _minY = lo;
    size_t bands = std::clamp<size_t>(voters / kEdgesPerBand, 1, kMaxBands);
    float height = hi - lo;
    _scale = height > 0.f && std::isfinite(height) ? static_cast<float>(bands) / height : 0.f;
    if (!(_scale > 0.f) || !std::isfinite(_scale)) {
        _scale = 0.f;
        bands = 1;
    }
    _start.assign(bands + 1, 0);
    // Counted first, then placed: one array for every band.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vector2 a = polygon[i], b = polygon[j];
        if (!votes(a, b)) continue;
        int k0 = Band(std::min(a.y, b.y)), k1 = Band(std::max(a.y, b.y));
        for (int k = k0; k <= k1; ++k) ++_start[static_cast<size_t>(k) + 1];
    }
    for (size_t k = 0; k < bands; ++k) _start[k + 1] += _start[k];
    _edges.resize(_start[bands]);
    std::vector<uint32_t> fill(_start.begin(), _start.end() - 1);
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vector2 a = polygon[i], b = polygon[j];
        if (!votes(a, b)) continue;
        int k0 = Band(std::min(a.y, b.y)), k1 = Band(std::max(a.y, b.y));
        for (int k = k0; k <= k1; ++k) _edges[fill[static_cast<size_t>(k)]++] = {a, b};
    }
}

bool OutlineIndex::Contains(Vector2 point) const {
    // Outside every edge's y range (or not a number) no edge spans the point's line.
    if (!(point.y >= _spanLo && point.y <= _spanHi)) return false;
    int k = Band(point.y);
    bool inside = false;
    for (uint32_t e = _start[static_cast<size_t>(k)], end = _start[static_cast<size_t>(k) + 1]; e < end; ++e)
        if (CrossesRight(_edges[e].a, _edges[e].b, point.x, point.y)) inside = !inside;
    return inside;
}
