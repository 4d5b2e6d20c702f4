#pragma once
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "core/types/Vector2.h"
#include "geometry/OutlineIndex.h"

// A zone's outline: its points, read as a vector's, and the index that answers whether a point
// lies inside, filed the first time it is asked after a change. Every change goes through one of
// the calls below, which drops the index; there is no writable access to the points themselves.
class ZoneOutline {
public:
    using value_type = Vector2;
    using const_iterator = std::vector<Vector2>::const_iterator;

    ZoneOutline() = default;

    ZoneOutline& operator=(std::vector<Vector2> points) {
        _points = std::move(points);
        Changed();
        return *this;
    }
    template <class It>
    void assign(It first, It last) {
        _points.assign(first, last);
        Changed();
    }
    // Takes `points` as the outline and hands the old one back in it (its room reused).
    void swap(std::vector<Vector2>& points) {
        _points.swap(points);
        Changed();
    }
    void clear() {
        _points.clear();
        Changed();
    }
    void push_back(Vector2 p) {
        _points.push_back(p);
        Changed();
    }

    const std::vector<Vector2>& points() const { return _points; }
    operator const std::vector<Vector2>&() const { return _points; }
    operator std::span<const Vector2>() const { return _points; }
    size_t size() const { return _points.size(); }
    bool empty() const { return _points.empty(); }
    const Vector2& operator[](size_t i) const { return _points[i]; }
    const Vector2& front() const { return _points.front(); }
    const Vector2& back() const { return _points.back(); }
    const Vector2* data() const { return _points.data(); }
    const_iterator begin() const { return _points.begin(); }
    const_iterator end() const { return _points.end(); }
    friend bool operator==(const ZoneOutline& o, const std::vector<Vector2>& v) { return o._points == v; }

    // MeshUtils::IsPointInside(point, points()), to the bit, without walking every edge.
    bool Contains(Vector2 point) const {
        if (!_indexed) {
            _index.Build(_points);
            _indexed = true;
        }
        return _index.Contains(point);
    }

private:
    void Changed() { _indexed = false; }

    std::vector<Vector2> _points;
    mutable OutlineIndex _index;
    mutable bool _indexed = false;
};
