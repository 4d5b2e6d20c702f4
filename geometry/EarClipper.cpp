#include "geometry/EarClipper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// std::max and std::min of a list, folded pairwise: the same value, without the list's loop.
template <class T>
T Max(T a, T b) {
    return a < b ? b : a;
}
template <class T, class... Rest>
T Max(T a, T b, Rest... rest) {
    return Max(Max(a, b), rest...);
}
template <class T>
T Min(T a, T b) {
    return b < a ? b : a;
}
template <class T, class... Rest>
T Min(T a, T b, Rest... rest) {
    return Min(Min(a, b), rest...);
}

// Beyond this the float crosses of InsideTriangle could overflow, which the grid's margin does not
// cover; such points are tested one by one against every grid-checked ear instead.
constexpr float kGridLimit = 1e18f;

// Rounding bound of one InsideTriangle cross, relative to |edge|·|P − edge origin|: each product
// carries three roundings of 2^-24, so at most 3u/(1 − 3u) ≈ 1.79e-7 of |X| + |Y| ≤ |edge|·|P − O|;
// the sign of the final difference is exact.
constexpr double kRelativeRounding = 2e-7;
// Products that land among the subnormals round by an absolute amount instead.
constexpr double kAbsoluteRounding = 1e-44;
// Grid cells per gridded point.
constexpr double kCellsPerPoint = 2.0;
// The grid is laid out again when three quarters of its points are clipped, if it held this many.
constexpr int kRelayoutFrom = 64;
constexpr double kMaxCells = 1 << 24;

// EarClipper::BlockingBox for corners known to be finite and within kGridLimit, whose coordinates
// are all at most `magnitude` in size, when QuickBox could not vouch for its box: the bounds, spread
// and twiceArea are those QuickBox gave back.
[[gnu::noinline]] bool MarginBox(Vector2 A, Vector2 B, Vector2 C, double magnitude, double spread,
                                 double twiceArea, double& x0, double& y0, double& x1, double& y1) {
    double ax = A.x, ay = A.y, bx = B.x, by = B.y, cx = C.x, cy = C.y;
    double dx1 = bx - ax, dy1 = by - ay, dx2 = cx - bx, dy2 = cy - by, dx3 = ax - cx, dy3 = ay - cy;
    double e1 = dx1 * dx1 + dy1 * dy1, e2 = dx2 * dx2 + dy2 * dy2, e3 = dx3 * dx3 + dy3 * dy3;
    double longestSqr = Max(e1, e2, e3), shortestSqr = Min(e1, e2, e3);
    // (k·longest + absolute) / (sin(α/2) − k), with sin(α/2) − k ≥ (2·area − 2k·longest²) / (2·longest²);
    // 1e-12·longest² covers the rounding of twiceArea and of the squares.
    double room = twiceArea - (1e-12 + 2 * kRelativeRounding) * longestSqr;
    if (!(room > 0) || !(shortestSqr > 0)) return false;
    double absolute =
        shortestSqr >= 1e-40 ? kAbsoluteRounding * 1e20 : kAbsoluteRounding / std::sqrt(shortestSqr);
    double margin = (kRelativeRounding * 1.4142136 * spread + absolute) * 2 * longestSqr / room;
    // Cover the rounding of the bounds themselves.
    margin += 1e-12 * (magnitude + margin);
    if (!std::isfinite(margin)) return false;
    x0 -= margin;
    x1 += margin;
    y0 -= margin;
    y1 += margin;
    return true;
}

// The same for most ears, far from slivers: true when the margin follows without a division (the
// box is then within a few times the triangle's own size), false when MarginBox has to work it
// out from the spread and twiceArea given back.
[[gnu::always_inline]] inline bool QuickBox(Vector2 A, Vector2 B, Vector2 C, double magnitude, double& x0,
                                            double& y0, double& x1, double& y1, double& spread,
                                            double& twiceArea) {
    // A point P at distance D from the triangle lies, for some edge e, at least D·sin(α/2) outside
    // e's line, α being the smallest angle, and sin(α/2) ≥ sin(α)/2 ≥ area / longest². The cross
    // InsideTriangle computes for e is off by at most kRelativeRounding·|e|·(D + longest) +
    // kAbsoluteRounding, so beyond the margin below it is certainly negative. Bounds are taken from
    // above without square roots: longest ≤ √2·(largest coordinate difference).
    x0 = Min(A.x, B.x, C.x);
    x1 = Max(A.x, B.x, C.x);
    y0 = Min(A.y, B.y, C.y);
    y1 = Max(A.y, B.y, C.y);
    // The largest coordinate difference between two corners is the larger side of their bounds.
    spread = Max(x1 - x0, y1 - y0);
    double ax = A.x, ay = A.y, bx = B.x, by = B.y, cx = C.x, cy = C.y;
    twiceArea = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    // Here the margin is under 4e-5·spread, which follows from longest² ≤ 2·spread²,
    // shortest ≥ 2·area / (√2·spread) and corners within 1e7·spread of the origin.
    double fat = twiceArea - (1e-12 + 2 * kRelativeRounding) * 2 * spread * spread;
    if (!(spread >= 1e-18 && fat >= 1.6e5 * spread * (kRelativeRounding * 1.4143 * spread + 1e-24) &&
          magnitude <= 1e7 * spread))
        return false;
    double quick = 4e-5 * spread;
    x0 -= quick;
    x1 += quick;
    y0 -= quick;
    y1 += quick;
    return true;
}

enum PointKind : unsigned char {
    kGridded = 0,
    // NaN or infinite: InsideTriangle is false for such a point against any finite triangle (an
    // infinite coordinate meets edges whose differences sum to zero, so some cross is −∞ or NaN).
    kNeverInside = 1,
    // Finite but beyond kGridLimit; tested one by one while alive.
    kLoose = 2,
    kLooseClipped = 3,
};

// The grid tests four points at a time. Lane for lane these are the very float operations of
// EarClipper::InsideTriangle, in the same order (the build contracts no multiply-adds), so each
// lane's answer is the scalar one.
using Floats = float __attribute__((vector_size(16)));
using Ints = int __attribute__((vector_size(16)));
constexpr int kLanes = 4;

Floats LoadFloats(const float* p) {
    Floats v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
Ints LoadInts(const int* p) {
    Ints v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// An ear under test, spread over the lanes: its corners, InsideTriangle's edge vectors, and the
// corners' indices, since every search meets the corners (each is inside its own triangle) and
// they never block.
struct Ear {
    Ear(Vector2 A, Vector2 B, Vector2 C, int a, int b, int c)
        : A(A),
          B(B),
          C(C),
          Ax(Lanes(A.x)),
          Ay(Lanes(A.y)),
          Bx(Lanes(B.x)),
          By(Lanes(B.y)),
          Cx(Lanes(C.x)),
          Cy(Lanes(C.y)),
          ax(Lanes(C.x - B.x)),
          ay(Lanes(C.y - B.y)),
          bx(Lanes(A.x - C.x)),
          by(Lanes(A.y - C.y)),
          cx(Lanes(B.x - A.x)),
          cy(Lanes(B.y - A.y)),
          a(Ints{a, a, a, a}),
          b(Ints{b, b, b, b}),
          c(Ints{c, c, c, c}) {}
    static Floats Lanes(float v) { return Floats{v, v, v, v}; }

    Vector2 A, B, C;
    Floats Ax, Ay, Bx, By, Cx, Cy;
    Floats ax, ay, bx, by, cx, cy;
    Ints a, b, c;
};

// A grid of the gridded points: per cell, in row-major order, a run of the same entry in three
// parallel arrays, each with kLanes spare entries at the end, so that four entries can be read
// from any run's start, an empty run's at the very end included.
struct GridItems {
    std::vector<float> x, y;  // x is NaN once the point is clipped
    std::vector<int> index;
    std::vector<int> cellStart;

    // Room for count entries, to be filled, and the spare ones.
    void Resize(int count) {
        x.resize(count + kLanes);
        y.resize(count + kLanes);
        index.resize(count + kLanes);
        for (int k = count; k < count + kLanes; ++k) {
            x[k] = y[k] = std::numeric_limits<float>::quiet_NaN();
            index[k] = -1;
        }
    }
};

// The fast walk. It holds the remaining ring as a singly linked cycle (the walk only ever moves
// forward) and the remaining points in a uniform grid, both updated as corners are clipped.
//
// A clipped point's entry stays in the grid, inert, until most entries are such: the four-at-a-time
// test spends little on them, less than laying the grid out again every time half are clipped.
class FastClipper {
public:
    // The buffers a clipper works in; kept from one outline to the next, they need not be allocated
    // again (nor, mostly, cleared: everything is written before it is read).
    struct Buffers {
        std::vector<int> next, loose, live, slot;
        std::vector<unsigned char> kind;
        GridItems grid;
    };

    FastClipper(std::span<const Vector2> points, Buffers& buffers)
        : _points(points),
          _next(buffers.next),
          _kind(buffers.kind),
          _loose(buffers.loose),
          _live(buffers.live),
          _slot(buffers.slot),
          _grid(buffers.grid) {
        _loose.clear();
        _live.clear();
        int n = static_cast<int>(points.size());
        _kind.assign(n, kGridded);
        _slot.resize(n);
        int gridded = 0;
        constexpr float kInfinity = std::numeric_limits<float>::infinity();
        float minX = kInfinity, minY = kInfinity, maxX = -kInfinity, maxY = -kInfinity;
        // EarClipper::Area's sum, term for term, alongside sorting the points.
        double area = 0;
        for (int p = n - 1, q = 0; q < n; p = q++) {
            area += static_cast<double>(points[p].x) * points[q].y -
                    static_cast<double>(points[q].x) * points[p].y;
            Vector2 v = points[q];
            // The limit test fails for NaN and infinite coordinates too.
            if (std::fabs(v.x) <= kGridLimit && std::fabs(v.y) <= kGridLimit) {
                ++gridded;
                minX = Min(minX, v.x);
                maxX = Max(maxX, v.x);
                minY = Min(minY, v.y);
                maxY = Max(maxY, v.y);
            } else if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
                _kind[q] = kNeverInside;
            } else {
                _kind[q] = kLoose;
                _loose.push_back(q);
            }
        }
        if (gridded == 0) minX = minY = maxX = maxY = 0;
        // Written whether gridded or not; only a gridded point moves the end on.
        _live.resize(n);
        for (int i = 0, k = 0; i < n; ++i) {
            _live[k] = i;
            k += _kind[i] == kGridded;
        }
        _live.resize(gridded);
        // The ring EarClipper::InitRing would make, as links: counter-clockwise in either case.
        _next.resize(n);
        if (static_cast<float>(area * 0.5) > 0) {
            for (int i = 0; i + 1 < n; ++i) _next[i] = i + 1;
            _next[n - 1] = 0;
            _start = n - 1;
        } else {
            for (int i = 1; i < n; ++i) _next[i] = i - 1;
            _next[0] = n - 1;
            _start = 0;
        }
        Layout(minX, minY, maxX, maxY);
    }

    // Writes the triangles backwards from the end of indices; returns how many entries it wrote.
    int Run(std::span<int> indices) {
        int nv = static_cast<int>(_points.size());
        int budget = 2 * nv;
        int* out = indices.data() + indices.size();
        // The corner under test, u-v-w, moves on by one link after a refusal: one load, not a
        // chase of two.
        int u = _start, v = _next[u], w = _next[v];
        while (nv > 2) {
            if (budget-- <= 0) break;
            if (IsEar(u, v, w)) {
                *--out = u;
                *--out = v;
                *--out = w;
                Remove(v);
                _next[u] = w;
                --nv;
                budget = 2 * nv;
                // The array walk resumes at the entry that slid into the clipped slot: w.
                u = w;
                v = _next[u];
                w = _next[v];
            } else {
                u = v;
                v = w;
                w = _next[w];
            }
        }
        return static_cast<int>(indices.data() + indices.size() - out);
    }

private:
    // Sizes the grid to the bounds of the points in _live and files them cell by cell, row-major,
    // so that a run of cells in one row is one run of items.
    void Layout(float minX, float minY, float maxX, float maxY) {
        int count = static_cast<int>(_live.size());
        double cells = std::clamp(static_cast<double>(count) * kCellsPerPoint, 1.0, kMaxCells);
        double width = static_cast<double>(maxX) - minX, height = static_cast<double>(maxY) - minY;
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
        _lastColumn = _columns - 1;
        _lastRow = _rows - 1;
        _minX = minX;
        _minY = minY;
        _diagonal = std::sqrt(width * width + height * height) * (1 + 1e-12);
        _magnitude = Max(std::fabs(_minX), std::fabs(static_cast<double>(maxX)), std::fabs(_minY),
                         std::fabs(static_cast<double>(maxY)));
        _scaleX = width > 0 ? _columns / width : 0;
        _scaleY = height > 0 ? _rows / height : 0;

        // Counting sort: each cell's count becomes its end, and filling backwards walks every end
        // down to its cell's start.
        int cellCount = _columns * _rows;
        std::vector<int>& start = _grid.cellStart;
        start.assign(cellCount + 1, 0);
        for (int i : _live) {
            _slot[i] = CellY(_points[i].y) * _columns + CellX(_points[i].x);
            ++start[_slot[i]];
        }
        // The running total stays in a register: through memory each step would wait on the last.
        for (int c = 0, total = 0; c < cellCount; ++c) start[c] = total += start[c];
        start[cellCount] = count;
        _grid.Resize(count);
        for (int k = count - 1; k >= 0; --k) {
            int i = _live[k];
            int s = --start[_slot[i]];
            _grid.x[s] = _points[i].x;
            _grid.y[s] = _points[i].y;
            _grid.index[s] = i;
            _slot[i] = s;
        }
        _laidOut = count;
        _dead = 0;
    }

    // Lays the live points out afresh once most of the grid is clipped points, which every
    // search still reads. (Straight runs in particular search long strips.)
    void Relayout() {
        _live.resize(_laidOut);
        int live = 0;
        for (int s = 0; s < _laidOut; ++s) {
            _live[live] = _grid.index[s];
            live += !std::isnan(_grid.x[s]);
        }
        _live.resize(live);
        constexpr float kInfinity = std::numeric_limits<float>::infinity();
        float minX = kInfinity, minY = kInfinity, maxX = -kInfinity, maxY = -kInfinity;
        for (int i : _live) {
            minX = Min(minX, _points[i].x);
            maxX = Max(maxX, _points[i].x);
            minY = Min(minY, _points[i].y);
            maxY = Max(maxY, _points[i].y);
        }
        Layout(minX, minY, maxX, maxY);
    }

    // Monotonic in its argument, so a range query on [lo, hi] covers every cell a point in it maps to.
    int CellX(double x) const {
        double t = (x - _minX) * _scaleX;
        t = t > 0 ? t : 0;
        t = t < _lastColumn ? t : _lastColumn;
        return static_cast<int>(t);
    }
    int CellY(double y) const {
        double t = (y - _minY) * _scaleY;
        t = t > 0 ? t : 0;
        t = t < _lastRow ? t : _lastRow;
        return static_cast<int>(t);
    }

    // Only a left-turning corner is clipped, so i is finite: gridded or loose.
    void Remove(int i) {
        if (!_loose.empty() && _kind[i] != kGridded) {
            if (_kind[i] == kLoose) _kind[i] = kLooseClipped;
            return;
        }
        _grid.x[_slot[i]] = std::numeric_limits<float>::quiet_NaN();
        if (4 * ++_dead >= 3 * _laidOut && _laidOut >= kRelayoutFrom) Relayout();
    }

    // Marks in `hit` the lanes that meet a live item of the row's cells col0..col1, other than the
    // corners, inside the ear. No branch per point: a block is rare and where it falls unpredictable.
    [[gnu::always_inline]] void RowHits(int row, int col0, int col1, const Ear& ear, Ints& hit) const {
        int s = _grid.cellStart[row * _columns + col0];
        int end = _grid.cellStart[row * _columns + col1 + 1];
        // Four at a time, the first four whatever the run's length: most runs are shorter, and a
        // loop whose count varies that way mispredicts its exit. The last four may read on into
        // later cells or the spare entries. That changes no answer: what they add is more of the
        // remaining points, each of which would block the ear if inside it, as in the whole-ring
        // test (clipped ones and the spares are NaN).
        hit |= Hits(ear, s);
        for (s += kLanes; s < end; s += kLanes) hit |= Hits(ear, s);
    }
    [[gnu::always_inline]] Ints Hits(const Ear& ear, int s) const {
        const Floats zero = {};
        Floats x = LoadFloats(_grid.x.data() + s), y = LoadFloats(_grid.y.data() + s);
        Ints index = LoadInts(_grid.index.data() + s);
        Floats apx = x - ear.Ax, apy = y - ear.Ay;
        Floats bpx = x - ear.Bx, bpy = y - ear.By;
        Floats cpx = x - ear.Cx, cpy = y - ear.Cy;
        Floats aCrossBp = ear.ax * bpy - ear.ay * bpx;
        Floats cCrossAp = ear.cx * apy - ear.cy * apx;
        Floats bCrossCp = ear.bx * cpy - ear.by * cpx;
        Ints inside = (aCrossBp >= zero) & (bCrossCp >= zero) & (cCrossAp >= zero);
        Ints corner = (index == ear.a) | (index == ear.b) | (index == ear.c);
        return inside & ~corner;
    }
    static bool Any(Ints hit) {
        uint64_t halves[2];
        std::memcpy(halves, &hit, sizeof halves);
        return (halves[0] | halves[1]) != 0;
    }
    bool RowBlocks(int row, int col0, int col1, const Ear& ear) const {
        Ints hit = {};
        RowHits(row, col0, col1, ear, hit);
        return Any(hit);
    }

    // For slivers too thin for a box: the strip EarClipper::BlockingStrip describes, walked row by
    // row across the grid (or the given part of it).
    bool StripBlocks(const Ear& ear, int row0, int row1, int colMin, int colMax) const {
        double nx, ny, ox, oy, low, high;
        EarClipper::BlockingStrip(ear.A, ear.B, ear.C, _diagonal, nx, ny, ox, oy, low, high);
        // Rounding of the row bounds below, on the scale of the coordinates.
        double slack = 1e-12 * (_magnitude + _diagonal);
        bool steep = std::fabs(nx) >= 1e-3;
        double invNx = steep ? 1 / nx : 0, pad = steep ? slack * std::fabs(invNx) : 0;
        for (int row = row0; row <= row1; ++row) {
            // The points of this row lie in [bandLow, bandHigh] (widened for rounding).
            double bandLow = _scaleY > 0 ? _minY + (row - 0.01) / _scaleY : _minY;
            double bandHigh = _scaleY > 0 ? _minY + (row + 1.01) / _scaleY : _minY;
            int col0, col1;
            if (steep) {
                // x where n·(P − O) reaches low or high, at either side of the band.
                double xs[4], dyLow = ny * (bandLow - oy), dyHigh = ny * (bandHigh - oy);
                xs[0] = ox + (low - dyLow) * invNx;
                xs[1] = ox + (low - dyHigh) * invNx;
                xs[2] = ox + (high - dyLow) * invNx;
                xs[3] = ox + (high - dyHigh) * invNx;
                col0 = std::max(colMin, CellX(Min(xs[0], xs[1], xs[2], xs[3]) - pad));
                col1 = std::min(colMax, CellX(Max(xs[0], xs[1], xs[2], xs[3]) + pad));
                if (col0 > col1) continue;
            } else {
                // Nearly horizontal: take whole rows the strip can reach anywhere across the grid.
                double tilt = std::fabs(nx) * _diagonal + slack;
                double d0 = ny * (bandLow - oy), d1 = ny * (bandHigh - oy);
                if (std::max(d0, d1) < low - tilt || std::min(d0, d1) > high + tilt) continue;
                col0 = colMin;
                col1 = colMax;
            }
            if (RowBlocks(row, col0, col1, ear)) return true;
        }
        return false;
    }

    // The reference's set exactly: every remaining ring entry other than the three corners.
    bool RingBlocks(int a, int c, Vector2 A, Vector2 B, Vector2 C) const {
        for (int i = _next[c]; i != a; i = _next[i])
            if (EarClipper::InsideTriangle(A, B, C, _points[i])) return true;
        return false;
    }

    // Whether a live gridded point other than the corners blocks the ear.
    [[gnu::always_inline]] bool GridBlocks(const Ear& ear) const {
        double x0, y0, x1, y1, spread, twiceArea;
        // Every gridded point, the corners among them, lies within _magnitude of the origin.
        if (QuickBox(ear.A, ear.B, ear.C, _magnitude, x0, y0, x1, y1, spread, twiceArea))
            return BoxBlocks(ear, x0, y0, x1, y1);
        if (!MarginBox(ear.A, ear.B, ear.C, _magnitude, spread, twiceArea, x0, y0, x1, y1))
            return StripBlocks(ear, 0, _rows - 1, 0, _columns - 1);
        // A box far wider than the triangle means a near-sliver: the strip along it is tighter.
        Vector2 A = ear.A, B = ear.B, C = ear.C;
        double own = Max(A.x, B.x, C.x) - Min(A.x, B.x, C.x) + Max(A.y, B.y, C.y) - Min(A.y, B.y, C.y);
        int col0 = CellX(x0), col1 = CellX(x1), row0 = CellY(y0), row1 = CellY(y1);
        if ((x1 - x0) + (y1 - y0) > 4 * own && (row1 - row0 + 1) * (col1 - col0 + 1) > 4)
            return StripBlocks(ear, row0, row1, col0, col1);
        return BoxBlocks(ear, x0, y0, x1, y1);
    }

    [[gnu::always_inline]] bool BoxBlocks(const Ear& ear, double x0, double y0, double x1, double y1) const {
        int col0 = CellX(x0), col1 = CellX(x1), row0 = CellY(y0), row1 = CellY(y1);
        Ints hit = {};
        for (int row = row0; row <= row1; ++row) RowHits(row, col0, col1, ear, hit);
        return Any(hit);
    }

    bool IsEar(int a, int b, int c) const {
        Vector2 A = _points[a], B = _points[b], C = _points[c];
        if (!EarClipper::IsLeftTurn(A, B, C)) return false;
        // A corner that turns left is finite (a NaN or infinite one never does): gridded or loose.
        if (_loose.empty()) return !GridBlocks(Ear(A, B, C, a, b, c));
        if (_kind[a] != kGridded || _kind[b] != kGridded || _kind[c] != kGridded)
            return !RingBlocks(a, c, A, B, C);
        if (GridBlocks(Ear(A, B, C, a, b, c))) return false;
        for (int i : _loose)
            if (_kind[i] == kLoose && EarClipper::InsideTriangle(A, B, C, _points[i])) return false;
        return true;
    }

    std::span<const Vector2> _points;
    std::vector<int>& _next;
    int _start = 0;  // where the walk begins: the ring's last entry
    std::vector<unsigned char>& _kind;
    std::vector<int>& _loose;

    double _minX = 0, _minY = 0, _scaleX = 0, _scaleY = 0;
    // Diagonal and largest coordinate of the gridded points' bounds.
    double _diagonal = 0, _magnitude = 0;
    int _columns = 1, _rows = 1;
    // Points in the last layout, and how many of them have been clipped since.
    int _laidOut = 0, _dead = 0;
    std::vector<int>& _live;  // the points to lay out
    double _lastColumn = 0, _lastRow = 0;
    std::vector<int>& _slot;  // each gridded point's entry in the grid
    GridItems& _grid;
};

}  // namespace

bool EarClipper::BlockingBox(Vector2 A, Vector2 B, Vector2 C, double& x0, double& y0, double& x1,
                             double& y1) {
    if (std::fabs(A.x) > kGridLimit || std::fabs(A.y) > kGridLimit || std::fabs(B.x) > kGridLimit ||
        std::fabs(B.y) > kGridLimit || std::fabs(C.x) > kGridLimit || std::fabs(C.y) > kGridLimit)
        return false;  // also NaN
    double magnitude = Max(std::fabs(Min(A.x, B.x, C.x)), std::fabs(Max(A.x, B.x, C.x)),
                           std::fabs(Min(A.y, B.y, C.y)), std::fabs(Max(A.y, B.y, C.y)));
    double spread, twiceArea;
    return QuickBox(A, B, C, magnitude, x0, y0, x1, y1, spread, twiceArea) ||
           MarginBox(A, B, C, magnitude, spread, twiceArea, x0, y0, x1, y1);
}

void EarClipper::BlockingStrip(Vector2 A, Vector2 B, Vector2 C, double reach, double& nx, double& ny,
                               double& ox, double& oy, double& low, double& high) {
    // With L the longest edge (from O, unit normal n towards the triangle), h the height of the
    // third corner over it and e_X the rounding bound of edge X's cross, InsideTriangle needs
    // cross_L ≥ −e_L and, since the crosses of the two other edges sum to 2·area − cross_L,
    // cross_L ≤ 2·area + e_F + e_G. With P within `reach` of every corner, each e_X/L is at most
    // k·reach + η/L, which bounds n·(P − O) on both sides.
    double px[3] = {A.x, B.x, C.x}, py[3] = {A.y, B.y, C.y};
    int k = 0;
    double longestSqr = -1;
    for (int e = 0; e < 3; ++e) {
        double dx = px[(e + 1) % 3] - px[e], dy = py[(e + 1) % 3] - py[e];
        if (dx * dx + dy * dy > longestSqr) {
            longestSqr = dx * dx + dy * dy;
            k = e;
        }
    }
    double length = std::sqrt(longestSqr);
    double ex = (px[(k + 1) % 3] - px[k]) / length, ey = (py[(k + 1) % 3] - py[k]) / length;
    nx = -ey;
    ny = ex;
    ox = px[k];
    oy = py[k];
    double height = nx * (px[(k + 2) % 3] - ox) + ny * (py[(k + 2) % 3] - oy);
    double error = kRelativeRounding * reach + kAbsoluteRounding / length;
    // The strip's own arithmetic rounds on the scale of the coordinates and of the reach.
    double slack = 1e-12 * (Max(std::fabs(px[0]), std::fabs(px[1]), std::fabs(px[2]), std::fabs(py[0]),
                                std::fabs(py[1]), std::fabs(py[2])) +
                            reach);
    low = -error - slack;
    high = std::max(height, 0.0) + 2 * error + slack;
}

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
    int* out = indices.data() + indices.size();
    for (int v = nv - 1; nv > 2;) {
        if (budget-- <= 0) break;
        int u = v;
        if (nv <= u) u = 0;
        v = u + 1;
        if (nv <= v) v = 0;
        int w = v + 1;
        if (nv <= w) w = 0;
        if (Snip(points, u, v, w, nv, ring)) {
            *--out = ring[u];
            *--out = ring[v];
            *--out = ring[w];
            for (int s = v, t = v + 1; t < nv; ++s, ++t) ring[s] = ring[t];
            --nv;
            budget = 2 * nv;
        }
    }
    return static_cast<int>(indices.data() + indices.size() - out);
}

int EarClipper::Clip(std::span<const Vector2> points, std::span<int> indices) {
    if (points.size() < 3) return 0;
    // One set per thread: the main thread's and each worker's outlines reuse theirs.
    thread_local FastClipper::Buffers buffers;
    FastClipper clipper(points, buffers);
    return clipper.Run(indices);
}
