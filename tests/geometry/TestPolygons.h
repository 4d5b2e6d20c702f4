#pragma once
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/types/Maths.h"
#include "core/types/Random.h"
#include "core/types/Vector2.h"

// Seeded outline generators for the triangulation and fuzz tests.
class TestPolygons {
public:
    // Star-shaped (so simple) outline around center: n angles in order, radius jittered by noise.
    static std::vector<Vector2> NoisyCircle(int n, float radius, float noise, RandomSource& rnd,
                                            Vector2 center = {}) {
        std::vector<Vector2> out;
        out.reserve(n);
        for (int i = 0; i < n; ++i) {
            float angle = 2.f * Maths::PI * i / n;
            float r = radius * (1.f + rnd.Range(-noise, noise));
            out.push_back({center.x + r * std::cos(angle), center.y + r * std::sin(angle)});
        }
        return out;
    }

    // Simple outline, star-shaped around the origin, with uneven angles and strongly varying radii:
    // many reflex corners. Each point keeps to its own slice of the turn, so the origin sees every
    // edge and no two edges cross.
    static std::vector<Vector2> Star(int n, RandomSource& rnd) {
        std::vector<Vector2> out;
        for (int i = 0; i < n; ++i) {
            float a = 2.f * Maths::PI * (i + rnd.Range(0.f, 0.9f)) / n;
            float r = rnd.Range(0.1f, 1.f);
            out.push_back({r * std::cos(a), r * std::sin(a)});
        }
        return out;
    }

    // Simple outline on a small integer lattice: collinear runs, points exactly on other edges.
    static std::vector<Vector2> Lattice(int n, RandomSource& rnd) {
        std::vector<Vector2> out;
        for (int i = 0; i < n; ++i) {
            float a = 2.f * Maths::PI * i / n;
            float r = static_cast<float>(rnd.Range(2, 7));
            out.push_back({std::round(r * std::cos(a)), std::round(r * std::sin(a))});
        }
        return out;
    }

    // A circle outline with some arcs replaced by straight chords sampled at the same spacing, as
    // straight trail runs leave them: long nearly collinear stretches.
    static std::vector<Vector2> StraightRuns(int n, int runs, RandomSource& rnd) {
        std::vector<Vector2> out;
        float radius = rnd.Range(1.f, 50.f);
        float turn = rnd.Range(0.f, 2.f * Maths::PI);
        int per = std::max(2, n / std::max(1, 2 * runs));
        auto at = [&](int i) {
            float a = turn + 2.f * Maths::PI * i / n;
            return Vector2{radius * std::cos(a), radius * std::sin(a)};
        };
        for (int i = 0; i < n; ++i) {
            int run = i / per;
            if (run % 2 == 0 && run / 2 < runs) {
                int first = run * per, last = std::min(n - 1, first + per);
                out.push_back(Vector2::LerpUnclamped(at(first), at(last), float(i - first) / (last - first)));
            } else {
                out.push_back(at(i) * (1.f + rnd.Range(-0.01f, 0.01f)));
            }
        }
        return out;
    }

    // Points in a box in random order: self-intersecting.
    static std::vector<Vector2> Scatter(int n, RandomSource& rnd) {
        std::vector<Vector2> out;
        for (int i = 0; i < n; ++i) out.push_back({rnd.Range(-1.f, 1.f), rnd.Range(-1.f, 1.f)});
        return out;
    }

    // A simple outline with a few pairs of vertices swapped: crossings here and there.
    static std::vector<Vector2> Tangled(int n, RandomSource& rnd) {
        std::vector<Vector2> out = NoisyCircle(n, 1.f, 0.3f, rnd);
        int swaps = rnd.Range(1, 4);
        for (int s = 0; s < swaps; ++s) std::swap(out[rnd.Range(0, n)], out[rnd.Range(0, n)]);
        return out;
    }

    // Copies of existing points inserted next to themselves or elsewhere.
    static std::vector<Vector2> WithRepeats(std::vector<Vector2> out, RandomSource& rnd) {
        int repeats = rnd.Range(1, 1 + static_cast<int>(out.size()) / 4);
        for (int k = 0; k < repeats; ++k) {
            Vector2 p = out[rnd.Range(0, static_cast<int>(out.size()))];
            int at = rnd.Range(0, static_cast<int>(out.size()) + 1);
            out.insert(out.begin() + at, p);
        }
        return out;
    }

    // Long nearly collinear runs (points rounded onto a slanted line) closed by a few corners:
    // slivers whose ear tests depend on the last bit.
    static std::vector<Vector2> Slivers(int n, RandomSource& rnd) {
        Vector2 origin{rnd.Range(-10.f, 10.f), rnd.Range(-10.f, 10.f)};
        float angle = rnd.Range(0.f, 2.f * Maths::PI);
        Vector2 dir{std::cos(angle), std::sin(angle)};
        Vector2 normal{-dir.y, dir.x};
        float length = rnd.Range(0.5f, 100.f);
        std::vector<Vector2> out;
        int run = std::max(3, n - 3);
        for (int i = 0; i < run; ++i) {
            float t = length * i / (run - 1);
            float off = rnd.Range(0, 4) == 0 ? rnd.Range(-1e-6f, 1e-6f) * length : 0.f;
            out.push_back(origin + dir * t + normal * off);
        }
        float h = length * rnd.Range(1e-7f, 0.3f);
        out.push_back(origin + dir * (length * 0.7f) + normal * h);
        out.push_back(origin + dir * (length * 0.3f) + normal * (h * rnd.Range(0.5f, 2.f)));
        if (rnd.Range(0, 2) == 0) out.push_back(origin + dir * (length * 1.5f) + normal * (h * 1e-3f));
        return out;
    }

    // The same shape moved far from the origin or scaled to extreme magnitudes.
    static std::vector<Vector2> Transformed(std::vector<Vector2> out, float scale, Vector2 offset) {
        for (Vector2& p : out) p = p * scale + offset;
        return out;
    }

    // A handful of points replaced by NaN, infinities or huge finite values.
    static std::vector<Vector2> WithSpecialValues(std::vector<Vector2> out, RandomSource& rnd) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        const float specials[] = {nan, inf, -inf, 3e38f, -3e38f, 1e20f, -1e19f, 0.f};
        int count = rnd.Range(1, 4);
        for (int k = 0; k < count && !out.empty(); ++k) {
            Vector2& p = out[rnd.Range(0, static_cast<int>(out.size()))];
            float value = specials[rnd.Range(0, 8)];
            int which = rnd.Range(0, 3);
            if (which != 1) p.x = value;
            if (which != 0) p.y = value;
        }
        return out;
    }
};
