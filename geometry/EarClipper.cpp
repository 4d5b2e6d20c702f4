#include "geometry/EarClipper.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Beyond this the float crosses of InsideTriangle could overflow, which the grid's margin does not
// cover; such points are tested one by one against every grid-checked ear instead.
constexpr float kGridLimit = 1e18f;

// Rounding bound of one InsideTriangle cross, relative to |edge|·|P − edge origin|: three
// roundings on each product path (2^-24 each) and a factor sqrt(2), with room to spare.
constexpr double kRelativeRounding = 1e-6;
// Products that land among the subnormals round by an absolute amount instead.
constexpr double kAbsoluteRounding = 1e-44;
// Grid cells per gridded point.
constexpr double kCellsPerPoint = 1.0;
constexpr double kMaxCells = 1 << 22;

enum PointKind : unsigned char {
    kGridded = 0,
    // NaN or infinite: InsideTriangle is false for such a point against any finite triangle.
    kNeverInside = 1,
    // Finite but beyond kGridLimit.
    kLoose = 2,
};

struct GridItem {
    float x, y;
    int index;
};

// The fast walk. It holds the remaining ring as a singly linked cycle (the walk only ever moves
// forward) and the remaining points in a uniform grid, both updated as corners are clipped.
class FastClipper {
public:
    FastClipper(std::span<const Vector2> points, std::span<const int> ring) : _points(points) {
        int n = static_cast<int>(points.size());
        _next.resize(n);
        for (int k = 0; k < n; ++k) _next[ring[k]] = ring[(k + 1) % n];
        BuildGrid();
    }

    int Run(std::span<const int> ring, std::span<int> indices) {
        int nv = static_cast<int>(_points.size());
        int budget = 2 * nv;
        int written = 0;
        int u = ring[nv - 1];
        while (nv > 2) {
            if (budget-- <= 0) break;
            int v = _next[u];
            int w = _next[v];
            if (IsEar(u, v, w)) {
                indices[written++] = u;
                indices[written++] = v;
                indices[written++] = w;
                Remove(v);
                _next[u] = w;
                --nv;
                budget = 2 * nv;
                // The array walk resumes at the entry that slid into the clipped slot: w.
                u = w;
            } else {
                u = v;
            }
        }
        return written;
    }

private:
    void BuildGrid() {
        int n = static_cast<int>(_points.size());
        _kind.assign(n, kGridded);
        _alive.assign(n, 1);
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        int gridded = 0;
        for (int i = 0; i < n; ++i) {
            Vector2 p = _points[i];
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                _kind[i] = kNeverInside;
            } else if (std::fabs(p.x) > kGridLimit || std::fabs(p.y) > kGridLimit) {
                _kind[i] = kLoose;
                _loose.push_back(i);
            } else {
                if (gridded == 0) {
                    minX = maxX = p.x;
                    minY = maxY = p.y;
                } else {
                    minX = std::min(minX, static_cast<double>(p.x));
                    maxX = std::max(maxX, static_cast<double>(p.x));
                    minY = std::min(minY, static_cast<double>(p.y));
                    maxY = std::max(maxY, static_cast<double>(p.y));
                }
                ++gridded;
            }
        }
        double cells = std::clamp(gridded * kCellsPerPoint, 1.0, kMaxCells);
        double width = maxX - minX, height = maxY - minY;
        double columns = 1, rows = 1;
        if (width > 0 && height > 0) {
            columns = std::clamp(std::round(std::sqrt(cells * width / height)), 1.0, cells);
            rows = std::clamp(std::ceil(cells / columns), 1.0, cells);
        } else if (width > 0) {
            columns = cells;
        } else if (height > 0) {
            rows = cells;
        }
        _columns = static_cast<int>(columns);
        _rows = static_cast<int>(rows);
        _minX = minX;
        _minY = minY;
        _scaleX = width > 0 ? _columns / width : 0;
        _scaleY = height > 0 ? _rows / height : 0;

        int cellCount = _columns * _rows;
        _cellStart.assign(cellCount + 1, 0);
        _cellSize.assign(cellCount, 0);
        _cellOf.assign(n, -1);
        _slot.assign(n, -1);
        for (int i = 0; i < n; ++i) {
            if (_kind[i] != kGridded) continue;
            int c = CellY(_points[i].y) * _columns + CellX(_points[i].x);
            _cellOf[i] = c;
            ++_cellSize[c];
        }
        for (int c = 0; c < cellCount; ++c) _cellStart[c + 1] = _cellStart[c] + _cellSize[c];
        _items.resize(gridded);
        std::vector<int> fill(_cellStart.begin(), _cellStart.end() - 1);
        for (int i = 0; i < n; ++i) {
            if (_cellOf[i] < 0) continue;
            int s = fill[_cellOf[i]]++;
            _items[s] = {_points[i].x, _points[i].y, i};
            _slot[i] = s;
        }
    }

    // Monotonic in its argument, so a range query on [lo, hi] covers every cell a point in it maps to.
    int CellX(double x) const {
        double t = std::floor((x - _minX) * _scaleX);
        if (!(t > 0)) return 0;
        if (t >= _columns - 1) return _columns - 1;
        return static_cast<int>(t);
    }
    int CellY(double y) const {
        double t = std::floor((y - _minY) * _scaleY);
        if (!(t > 0)) return 0;
        if (t >= _rows - 1) return _rows - 1;
        return static_cast<int>(t);
    }

    void Remove(int i) {
        _alive[i] = 0;
        int c = _cellOf[i];
        if (c < 0) return;
        int last = _cellStart[c] + --_cellSize[c];
        int s = _slot[i];
        std::swap(_items[s], _items[last]);
        _slot[_items[s].index] = s;
        _slot[i] = last;
    }

    // The reference's set exactly: every remaining ring entry other than the three corners.
    bool RingBlocks(int a, int b, int c, Vector2 A, Vector2 B, Vector2 C) const {
        for (int i = _next[c]; i != a; i = _next[i])
            if (EarClipper::InsideTriangle(A, B, C, _points[i])) return true;
        (void)b;
        return false;
    }

    bool IsEar(int a, int b, int c) const {
        Vector2 A = _points[a], B = _points[b], C = _points[c];
        if (!EarClipper::IsLeftTurn(A, B, C)) return false;
        if (_kind[a] != kGridded || _kind[b] != kGridded || _kind[c] != kGridded)
            return !RingBlocks(a, b, c, A, B, C);

        // A point P at distance D from the triangle lies, for some edge e, at least D·sin(α/2)
        // outside e's line (α the smallest angle). InsideTriangle's cross for e is off by at most
        // kRelativeRounding·|e|·(D + L) + kAbsoluteRounding, so once D exceeds `margin` below that
        // cross is certainly negative: only points within margin of the triangle can block it.
        double ax = A.x, ay = A.y, bx = B.x, by = B.y, cx = C.x, cy = C.y;
        double e1 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
        double e2 = (cx - bx) * (cx - bx) + (cy - by) * (cy - by);
        double e3 = (ax - cx) * (ax - cx) + (ay - cy) * (ay - cy);
        if (e1 < e2) std::swap(e1, e2);
        if (e2 < e3) std::swap(e2, e3);
        if (e1 < e2) std::swap(e1, e2);
        double longest = e1, middle = e2, shortest = e3;
        double twiceArea = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        double product = std::sqrt(longest * middle);
        // sin(α/2) ≥ sin(α)/2 = area / (product of the two edges at the corner).
        double sinHalf = (twiceArea - 1e-12 * product) / (2 * product);
        if (!(sinHalf > 2 * kRelativeRounding) || !(shortest > 0)) return !RingBlocks(a, b, c, A, B, C);
        double L = std::sqrt(longest);
        double margin =
            (kRelativeRounding * L + kAbsoluteRounding / std::sqrt(shortest)) / (sinHalf - kRelativeRounding);
        double x0 = std::min({ax, bx, cx}), x1 = std::max({ax, bx, cx});
        double y0 = std::min({ay, by, cy}), y1 = std::max({ay, by, cy});
        // Cover the rounding of the bounds themselves.
        margin += 1e-12 * (std::max({std::fabs(x0), std::fabs(x1), std::fabs(y0), std::fabs(y1)}) + margin);
        if (!std::isfinite(margin)) return !RingBlocks(a, b, c, A, B, C);
        x0 -= margin;
        x1 += margin;
        y0 -= margin;
        y1 += margin;

        int col0 = CellX(x0), col1 = CellX(x1), row0 = CellY(y0), row1 = CellY(y1);
        for (int row = row0; row <= row1; ++row) {
            for (int col = col0; col <= col1; ++col) {
                int cell = row * _columns + col;
                const GridItem* item = _items.data() + _cellStart[cell];
                const GridItem* end = item + _cellSize[cell];
                for (; item != end; ++item) {
                    if (item->x < x0 || item->x > x1 || item->y < y0 || item->y > y1) continue;
                    if (item->index == a || item->index == b || item->index == c) continue;
                    if (EarClipper::InsideTriangle(A, B, C, {item->x, item->y})) return false;
                }
            }
        }
        for (int i : _loose)
            if (_alive[i] && i != a && i != b && i != c && EarClipper::InsideTriangle(A, B, C, _points[i]))
                return false;
        return true;
    }

    std::span<const Vector2> _points;
    std::vector<int> _next;
    std::vector<unsigned char> _kind;
    std::vector<unsigned char> _alive;
    std::vector<int> _loose;

    double _minX = 0, _minY = 0, _scaleX = 0, _scaleY = 0;
    int _columns = 1, _rows = 1;
    std::vector<int> _cellStart, _cellSize, _cellOf, _slot;
    std::vector<GridItem> _items;
};

}  // namespace

float EarClipper::Area(std::span<const Vector2> points) {
    int n = static_cast<int>(points.size());
    double a = 0;
    for (int p = n - 1, q = 0; q < n; p = q++)
        a += static_cast<double>(points[p].x) * points[q].y - static_cast<double>(points[q].x) * points[p].y;
    return static_cast<float>(a * 0.5);
}

bool EarClipper::Snip(std::span<const Vector2> points, int u, int v, int w, int n,
                      std::span<const int> ring) {
    Vector2 A = points[ring[u]], B = points[ring[v]], C = points[ring[w]];
    if (!IsLeftTurn(A, B, C)) return false;
    for (int p = 0; p < n; ++p) {
        if (p == u || p == v || p == w) continue;
        if (InsideTriangle(A, B, C, points[ring[p]])) return false;
    }
    return true;
}

void EarClipper::InitRing(std::span<const Vector2> points, std::span<int> ring) {
    int n = static_cast<int>(points.size());
    bool counterClockwise = Area(points) > 0;
    for (int i = 0; i < n; ++i) ring[i] = counterClockwise ? i : n - 1 - i;
}

int EarClipper::ClipReference(std::span<const Vector2> points, std::span<int> ring, std::span<int> indices) {
    int nv = static_cast<int>(points.size());
    if (nv < 3) return 0;
    int budget = 2 * nv;
    int written = 0;
    for (int v = nv - 1; nv > 2;) {
        if (budget-- <= 0) break;
        int u = v;
        if (nv <= u) u = 0;
        v = u + 1;
        if (nv <= v) v = 0;
        int w = v + 1;
        if (nv <= w) w = 0;
        if (Snip(points, u, v, w, nv, ring)) {
            indices[written++] = ring[u];
            indices[written++] = ring[v];
            indices[written++] = ring[w];
            for (int s = v, t = v + 1; t < nv; ++s, ++t) ring[s] = ring[t];
            --nv;
            budget = 2 * nv;
        }
    }
    return written;
}

int EarClipper::Clip(std::span<const Vector2> points, std::span<int> ring, std::span<int> indices) {
    if (points.size() < 3) return 0;
    FastClipper clipper(points, ring);
    return clipper.Run(ring, indices);
}
