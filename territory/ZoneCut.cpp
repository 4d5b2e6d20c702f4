#include "territory/Zone.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "core/MatchEvent.h"
#include "core/MatchEvents.h"
#include "core/types/Maths.h"
#include "geometry/MathUtils.h"
#include "geometry/MeshUtils.h"
#include "platform/log/Log.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "territory/ZoneSupport.h"

using namespace ZoneSupport;

// ---- Cut -----------------------------------------------------------------------------------

void Zone::CleanCut(std::vector<Vector2>& current) {
    // Forward from the second point: a successor too far or too close goes, and the point that
    // slides into its slot is kept without being compared. The first pair is never examined.
    // Compacted in place: the write position never passes the points still to be read.
    const size_t count = current.size();
    if (count < 3) return;
    size_t kept = 2;
    size_t i = 1;
    while (i + 1 < count) {
        float d = Vector2::Distance(current[i], current[i + 1]);
        if (d > 5.f || d < 0.1f) {
            if (i + 2 >= count) break;
            current[kept++] = current[i + 2];
            i += 2;
        } else {
            current[kept++] = current[i + 1];
            i += 1;
        }
    }
    current.resize(kept);
}

void Zone::CutZone(Zone* /*concurrentZone*/, const std::vector<Vector2>& cuttingPoints) {
    if (IsDestroyed) return;
    if (!WithinWorld(cuttingPoints)) {
        Log::Warning("CutZone => the cutting path has non-finite or far-off points, no cut : " +
                     std::to_string(OwnerID));
        return;
    }
    std::vector<std::vector<Vector2>> runs = GetIntersections(cuttingPoints);
    // The outline being cut: the zone's own until a cut is adopted, then the adopted one.
    std::vector<Vector2> adopted;
    const std::vector<Vector2>* current = &zonePoints.points();
    int k = -1;
    bool abandoned = false;
    for (std::vector<Vector2>& run : runs) {
        ++k;
        if (run.size() <= 2 || current->empty()) continue;
        Vector2 a = run.front(), b = run.back();
        const auto [iA, iB] = GetNearestIndices(*current, a, b);
        float dA = Vector2::Distance(a, (*current)[static_cast<size_t>(iA)]);
        float dB = Vector2::Distance(b, (*current)[static_cast<size_t>(iB)]);
        if (dA > 5.f || dB > 5.f) continue;
        if (k >= 1 && !CuttingSegmentIsInCurrentZone(run, *current)) continue;

        std::vector<std::vector<Vector2>> pieces = GetSegmentCuttedAt(*current, iA, iB);
        // The run's first end is nearest to one end of the first piece, which starts at the
        // lower of the two indices.
        std::vector<Vector2> kept = GetZoneToKeep(pieces, run, iA - std::min(iA, iB));
        if (kept.empty()) {
            abandoned = true;  // the participant is gone: the zone keeps its outline
            break;
        }
        CleanCut(kept);
        if (!IsUsableOutline(kept, "CutZone")) continue;
        adopted = std::move(kept);
        current = &adopted;
    }
    if (abandoned || current->empty()) return;

    const bool checked = current == &adopted;  // IsUsableOutline passed it above
    if (checked) zonePoints = std::move(adopted);
    AdoptOutline(zonePoints, {}, nullptr, nullptr, checked);
    if (_playerExitPosition != Vector3::zero()) SetIndexExit(_playerExitPosition);
    MatchEvents::Raise(MatchEvent::ZoneChanged{this});
}

std::vector<std::vector<Vector2>> Zone::GetIntersections(const std::vector<Vector2>& cuttingPoints) {
    std::vector<std::vector<Vector2>> runs;
    PolygonCollider2D* collider = _zone2DCollider.get();
    if (!collider || cuttingPoints.size() < 2) return runs;

    // Most of a path runs outside any one rival: segments clear of its box need no cast.
    const Bounds box = collider->bounds();
    const Vector3 lo = box.min(), hi = box.max();
    auto nearBox = [&](Vector2 a, Vector2 b) {
        return std::max(a.x, b.x) >= lo.x && std::min(a.x, b.x) <= hi.x && std::max(a.y, b.y) >= lo.y &&
               std::min(a.y, b.y) <= hi.y;
    };
    // Nothing moves during the casts: one transform sync, then the whole path against this zone's
    // collider alone in one walk.
    Physics2D::QueryBurst burst;
    thread_local std::vector<RaycastHit2D> hits;
    collider->LinecastPath(cuttingPoints, hits);
    std::vector<Vector2> run;
    for (size_t i = 0; i + 1 < cuttingPoints.size(); ++i) {
        bool hit = false;
        if (hits[i] && nearBox(cuttingPoints[i], cuttingPoints[i + 1])) {
            run.push_back(hits[i].point);
            hit = true;
        }
        if (!hit && !run.empty()) {
            runs.push_back(std::move(run));
            run.clear();
        }
    }
    if (!run.empty()) runs.push_back(std::move(run));
    return runs;
}

bool Zone::CuttingSegmentIsInCurrentZone(std::span<const Vector2> segmentCutter,
                                         std::span<const Vector2> currentPoints,
                                         std::span<const Vector2> /*concurrentZonePoints*/) {
    if (segmentCutter.size() < 2) return false;
    bool someNew = std::any_of(segmentCutter.begin(), segmentCutter.end(), [&](Vector2 p) {
        return std::none_of(currentPoints.begin(), currentPoints.end(),
                            [p](Vector2 q) { return q.ExactlyEquals(p); });
    });
    return someNew && MeshUtils::IsPointInsideSkipEdges(segmentCutter, currentPoints, true);
}

int Zone::GetNearestIndex(std::span<const Vector2> points, Vector2 position) {
    int best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    float bestSquare = bestDistance;
    for (size_t i = 0; i < points.size(); ++i) {
        Vector2 d = points[i] - position;
        float square = d.x * d.x + d.y * d.y;
        // The root is monotonic: only a smaller square can give a smaller distance, and the
        // distance (the same root Vector2::Distance takes) still decides, ties included.
        if (!(square < bestSquare)) continue;
        if (float distance = std::sqrt(square); distance < bestDistance) {
            bestDistance = distance;
            bestSquare = square;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::pair<int, int> Zone::GetNearestIndices(std::span<const Vector2> points, Vector2 a, Vector2 b) {
    // GetNearestIndex for both in one pass, each with its own rule unchanged.
    int bestA = 0, bestB = 0;
    const float inf = std::numeric_limits<float>::infinity();
    float distA = inf, squareA = inf, distB = inf, squareB = inf;
    for (size_t i = 0; i < points.size(); ++i) {
        Vector2 da = points[i] - a, db = points[i] - b;
        float sa = da.x * da.x + da.y * da.y, sb = db.x * db.x + db.y * db.y;
        if (sa < squareA) {
            if (float d = std::sqrt(sa); d < distA) {
                distA = d;
                squareA = sa;
                bestA = static_cast<int>(i);
            }
        }
        if (sb < squareB) {
            if (float d = std::sqrt(sb); d < distB) {
                distB = d;
                squareB = sb;
                bestB = static_cast<int>(i);
            }
        }
    }
    return {bestA, bestB};
}

std::vector<std::vector<Vector2>> Zone::GetSegmentCutted(std::span<const Vector2> points, Vector2 pointA,
                                                         Vector2 pointB) {
    if (points.empty()) return std::vector<std::vector<Vector2>>(2);
    return GetSegmentCuttedAt(points, GetNearestIndex(points, pointA), GetNearestIndex(points, pointB));
}

std::vector<std::vector<Vector2>> Zone::GetSegmentCuttedAt(std::span<const Vector2> points, int a, int b) {
    std::vector<std::vector<Vector2>> pieces(2);
    if (points.empty()) return pieces;
    size_t lo = static_cast<size_t>(std::min(a, b)), hi = static_cast<size_t>(std::max(a, b));
    pieces[0].assign(points.begin() + static_cast<std::ptrdiff_t>(lo),
                     points.begin() + static_cast<std::ptrdiff_t>(hi) + 1);
    pieces[1].reserve(points.size() - (hi - lo + 1));
    pieces[1].assign(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(lo));
    pieces[1].insert(pieces[1].end(), points.begin() + static_cast<std::ptrdiff_t>(hi) + 1, points.end());
    return pieces;
}

std::vector<Vector2> Zone::MergeSegmentsForNewZone(std::vector<Vector2>& cutterSegment,
                                                   std::span<const Vector2> segmentToKeep,
                                                   Vector2 intersectionA) {
    const int a = segmentToKeep.empty() ? 0 : GetNearestIndex(segmentToKeep, intersectionA);
    return MergeSegmentsAt(cutterSegment, segmentToKeep, a);
}

std::vector<Vector2> Zone::MergeSegmentsAt(std::vector<Vector2>& cutterSegment,
                                           std::span<const Vector2> segmentToKeep, int a) {
    std::vector<Vector2> result;
    const int m = static_cast<int>(segmentToKeep.size());
    if (m == 0) {
        // Run ends nearest to two neighbouring outline points leave one piece empty: the shape on
        // that side is the run alone.
        Log::Warning("CutZone => empty piece, closed by the run alone");
    } else {
        int next = a + 1 >= m ? 0 : a + 1;
        int previous = a - 1 < 0 ? m - 1 : a - 1;
        Vector2 pa = segmentToKeep[static_cast<size_t>(a)];
        int step = Vector2::Distance(pa, segmentToKeep[static_cast<size_t>(next)]) >
                           Vector2::Distance(pa, segmentToKeep[static_cast<size_t>(previous)])
                       ? -1
                       : 1;
        result.reserve(static_cast<size_t>(m) + cutterSegment.size());
        for (int i = 0; i < m; ++i) {
            result.push_back(segmentToKeep[static_cast<size_t>(a)]);
            a += step;  // round the ring, one step either way
            if (a == m) a = 0;
            if (a < 0) a = m - 1;
        }
        if (!cutterSegment.empty() && Vector2::Distance(cutterSegment.front(), result.front()) <
                                          Vector2::Distance(cutterSegment.front(), result.back()))
            std::reverse(cutterSegment.begin(), cutterSegment.end());
    }
    result.insert(result.end(), cutterSegment.begin(), cutterSegment.end());
    return result;
}

std::vector<Vector2> Zone::GetZoneToKeep(const std::vector<std::vector<Vector2>>& segments,
                                         std::vector<Vector2>& cuttingPoints) const {
    if (segments.size() < 2 || cuttingPoints.empty()) return {};
    const int first = segments[0].empty() ? 0 : GetNearestIndex(segments[0], cuttingPoints.front());
    return GetZoneToKeep(segments, cuttingPoints, first);
}

std::vector<Vector2> Zone::GetZoneToKeep(const std::vector<std::vector<Vector2>>& segments,
                                         std::vector<Vector2>& cuttingPoints, int firstNearest) const {
    if (segments.size() < 2 || cuttingPoints.empty()) return {};
    const Vector2 A = cuttingPoints.front();
    std::vector<Vector2> s1 = MergeSegmentsAt(cuttingPoints, segments[0], firstNearest);
    // The second side is closed once it is needed (always after the first, whose merge may have
    // turned the run round). An empty piece is closed at once: it is only the run, and says so.
    std::vector<Vector2> early;
    if (segments[1].empty()) early = MergeSegmentsForNewZone(cuttingPoints, segments[1], A);
    auto second = [&] {
        return segments[1].empty() ? std::move(early)
                                   : MergeSegmentsForNewZone(cuttingPoints, segments[1], A);
    };

    if (_playerExitPosition == Vector3::zero()) {
        MatchEvent::ZoneOwnerQuery owner{this};
        MatchEvents::Raise(owner);
        if (!owner.registered) return {};
        Vector3 position = owner.position;
        if (MeshUtils::IsPointInsideSkipEdges(position, s1, false)) return s1;
        std::vector<Vector2> s2 = second();
        if (MeshUtils::IsPointInsideSkipEdges(position, s2, false)) return s2;
        Vector2 p{position.x, position.y};
        float best = std::numeric_limits<float>::infinity();
        bool inFirst = true;
        for (Vector2 v : s1)
            if (float d = Vector2::Distance(v, p); d < best) best = d;
        for (Vector2 v : s2)
            if (float d = Vector2::Distance(v, p); d < best) {
                best = d;
                inFirst = false;
            }
        return std::move(inFirst ? s1 : s2);
    }
    Vector2 exit{_playerExitPosition.x, _playerExitPosition.y};
    // The root of the least square is the least distance (the root is monotonic).
    auto nearest = [exit](const std::vector<Vector2>& side) {
        float least = std::numeric_limits<float>::infinity();
        for (Vector2 v : side) {
            Vector2 d = exit - v;
            least = std::min(least, d.x * d.x + d.y * d.y);
        }
        return std::sqrt(least);
    };
    std::vector<Vector2> s2 = second();
    return std::move(nearest(s1) < nearest(s2) ? s1 : s2);
}
