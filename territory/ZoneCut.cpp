#include "territory/Zone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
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

namespace {
// What a cut works in, kept from one cut to the next so that a cut allocates next to nothing.
// A cut started from inside another (through an event handler) gets buffers of its own.
struct CutBuffers {
    bool busy = false;
    std::vector<Vector2> hitPoints;
    std::vector<uint8_t> hit;
    // The runs of consecutive hits, one after the other, and where each ends.
    std::vector<Vector2> runPoints;
    std::vector<size_t> runEnds;
    std::vector<Vector2> secondPiece;
    std::vector<Vector2> sides[2];
    std::vector<Vector2> adopted;
};

class HeldBuffers {
public:
    HeldBuffers() : _buffers(Shared().busy ? _own : Shared()) { _buffers.busy = true; }
    ~HeldBuffers() { _buffers.busy = false; }
    HeldBuffers(const HeldBuffers&) = delete;
    HeldBuffers& operator=(const HeldBuffers&) = delete;
    CutBuffers* operator->() { return &_buffers; }
    CutBuffers& operator*() { return _buffers; }

private:
    static CutBuffers& Shared() {
        thread_local CutBuffers shared;
        return shared;
    }
    CutBuffers _own;
    CutBuffers& _buffers;
};

// The path's hits on the collider, in runs of consecutive segments that hit, flat.
void CollectRuns(const PolygonCollider2D* collider, const std::vector<Vector2>& cuttingPoints,
                 CutBuffers& b) {
    b.runPoints.clear();
    b.runEnds.clear();
    if (!collider || cuttingPoints.size() < 2) return;

    // Most of a path runs outside any one rival: segments clear of its box need no cast.
    const Bounds box = collider->bounds();
    const Vector3 lo = box.min(), hi = box.max();
    auto nearBox = [&](Vector2 a, Vector2 c) {
        return std::max(a.x, c.x) >= lo.x && std::min(a.x, c.x) <= hi.x && std::max(a.y, c.y) >= lo.y &&
               std::min(a.y, c.y) <= hi.y;
    };
    // Nothing moves during the casts: one transform sync, then the whole path against this zone's
    // collider alone in one walk.
    Physics2D::QueryBurst burst;
    collider->LinecastPathPoints(cuttingPoints, b.hitPoints, b.hit);
    size_t runStart = 0;
    for (size_t i = 0; i + 1 < cuttingPoints.size(); ++i) {
        if (b.hit[i] && nearBox(cuttingPoints[i], cuttingPoints[i + 1])) {
            b.runPoints.push_back(b.hitPoints[i]);
        } else if (b.runPoints.size() > runStart) {
            b.runEnds.push_back(b.runPoints.size());
            runStart = b.runPoints.size();
        }
    }
    if (b.runPoints.size() > runStart) b.runEnds.push_back(b.runPoints.size());
}
}  // namespace

void Zone::CutZone(Zone* /*concurrentZone*/, const std::vector<Vector2>& cuttingPoints) {
    if (IsDestroyed) return;
    if (!WithinWorld(cuttingPoints)) {
        Log::Warning("CutZone => the cutting path has non-finite or far-off points, no cut : " +
                     std::to_string(OwnerID));
        return;
    }
    HeldBuffers b;
    CollectRuns(_zone2DCollider.get(), cuttingPoints, *b);
    // The outline being cut: the zone's own until a cut is adopted, then the adopted one.
    std::vector<Vector2>& adopted = b->adopted;
    adopted.clear();
    const std::vector<Vector2>* current = &zonePoints.points();
    bool abandoned = false;
    size_t runBegin = 0;
    for (size_t k = 0; k < b->runEnds.size(); runBegin = b->runEnds[k++]) {
        std::span<Vector2> run(b->runPoints.data() + runBegin, b->runEnds[k] - runBegin);
        if (run.size() <= 2 || current->empty()) continue;
        Vector2 a = run.front(), c = run.back();
        const auto [iA, iB] = GetNearestIndices(*current, a, c);
        float dA = Vector2::Distance(a, (*current)[static_cast<size_t>(iA)]);
        float dB = Vector2::Distance(c, (*current)[static_cast<size_t>(iB)]);
        if (dA > 5.f || dB > 5.f) continue;
        if (k >= 1 && !CuttingSegmentIsInCurrentZone(run, *current)) continue;

        // The two pieces between the run's ends: the stretch from the lower index to the higher
        // one, read in place, and the rest of the ring.
        const size_t lo = static_cast<size_t>(std::min(iA, iB)), hi = static_cast<size_t>(std::max(iA, iB));
        std::span<const Vector2> first(current->data() + lo, hi - lo + 1);
        std::vector<Vector2>& second = b->secondPiece;
        second.assign(current->begin(), current->begin() + static_cast<std::ptrdiff_t>(lo));
        second.insert(second.end(), current->begin() + static_cast<std::ptrdiff_t>(hi) + 1, current->end());
        // The run's first end is nearest to one end of the first piece, which starts at the
        // lower of the two indices.
        std::vector<Vector2>* kept = ChooseSide(first, second, run, iA - static_cast<int>(lo), b->sides);
        if (!kept) {
            abandoned = true;  // the participant is gone: the zone keeps its outline
            break;
        }
        CleanCut(*kept);
        if (!IsUsableOutline(*kept, "CutZone")) continue;
        adopted.swap(*kept);
        current = &adopted;
    }
    if (abandoned || current->empty()) return;

    const bool checked = current == &adopted;  // IsUsableOutline passed it above
    if (checked) zonePoints.swap(adopted);     // the old outline's room serves the next cut
    AdoptOutline(zonePoints, {}, nullptr, nullptr, checked);
    if (_playerExitPosition != Vector3::zero()) SetIndexExit(_playerExitPosition);
    MatchEvents::Raise(MatchEvent::ZoneChanged{this});
}

std::vector<std::vector<Vector2>> Zone::GetIntersections(const std::vector<Vector2>& cuttingPoints) {
    HeldBuffers b;
    CollectRuns(_zone2DCollider.get(), cuttingPoints, *b);
    std::vector<std::vector<Vector2>> runs;
    size_t begin = 0;
    for (size_t end : b->runEnds) {
        runs.emplace_back(b->runPoints.begin() + static_cast<std::ptrdiff_t>(begin),
                          b->runPoints.begin() + static_cast<std::ptrdiff_t>(end));
        begin = end;
    }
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
    MergeInto(cutterSegment, segmentToKeep, a, result);
    return result;
}

void Zone::MergeInto(std::span<Vector2> cutterSegment, std::span<const Vector2> segmentToKeep, int a,
                     std::vector<Vector2>& result) {
    result.clear();
    const int m = static_cast<int>(segmentToKeep.size());
    if (m == 0) {
        // Run ends nearest to two neighbouring outline points leave one piece empty: the shape on
        // that side is the run alone.
        Log::Warning("CutZone => empty piece, closed by the run alone");
    } else {
        int next = a + 1 >= m ? 0 : a + 1;
        int previous = a - 1 < 0 ? m - 1 : a - 1;
        Vector2 pa = segmentToKeep[static_cast<size_t>(a)];
        const bool backwards = Vector2::Distance(pa, segmentToKeep[static_cast<size_t>(next)]) >
                               Vector2::Distance(pa, segmentToKeep[static_cast<size_t>(previous)]);
        result.reserve(static_cast<size_t>(m) + cutterSegment.size());
        // Round the ring from a, one step either way: two stretches of the piece each.
        const auto at = [&](int i) { return segmentToKeep.begin() + i; };
        if (backwards) {
            result.insert(result.end(), std::make_reverse_iterator(at(a + 1)),
                          std::make_reverse_iterator(at(0)));
            result.insert(result.end(), std::make_reverse_iterator(at(m)),
                          std::make_reverse_iterator(at(a + 1)));
        } else {
            result.insert(result.end(), at(a), at(m));
            result.insert(result.end(), at(0), at(a));
        }
        if (!cutterSegment.empty() && Vector2::Distance(cutterSegment.front(), result.front()) <
                                          Vector2::Distance(cutterSegment.front(), result.back()))
            std::reverse(cutterSegment.begin(), cutterSegment.end());
    }
    result.insert(result.end(), cutterSegment.begin(), cutterSegment.end());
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
    std::vector<Vector2> sides[2];
    std::vector<Vector2>* kept = ChooseSide(segments[0], segments[1], cuttingPoints, firstNearest, sides);
    return kept ? std::move(*kept) : std::vector<Vector2>{};
}

std::vector<Vector2>* Zone::ChooseSide(std::span<const Vector2> firstPiece,
                                       std::span<const Vector2> secondPiece, std::span<Vector2> cuttingPoints,
                                       int firstNearest, std::vector<Vector2> (&sides)[2]) const {
    if (cuttingPoints.empty()) return nullptr;
    const Vector2 A = cuttingPoints.front();
    std::vector<Vector2>& s1 = sides[0];
    std::vector<Vector2>& s2 = sides[1];
    MergeInto(cuttingPoints, firstPiece, firstNearest, s1);
    // The second side is closed once it is needed (always after the first, whose merge may have
    // turned the run round). An empty piece is closed at once: it is only the run, and says so.
    bool secondClosed = false;
    auto second = [&]() -> std::vector<Vector2>& {
        if (!secondClosed) {
            const int a = secondPiece.empty() ? 0 : GetNearestIndex(secondPiece, A);
            MergeInto(cuttingPoints, secondPiece, a, s2);
            secondClosed = true;
        }
        return s2;
    };
    if (secondPiece.empty()) second();

    if (_playerExitPosition == Vector3::zero()) {
        MatchEvent::ZoneOwnerQuery owner{this};
        MatchEvents::Raise(owner);
        if (!owner.registered) return nullptr;
        Vector3 position = owner.position;
        if (MeshUtils::IsPointInsideSkipEdges(position, s1, false)) return &s1;
        second();
        if (MeshUtils::IsPointInsideSkipEdges(position, s2, false)) return &s2;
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
        return inFirst ? &s1 : &s2;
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
    second();
    return nearest(s1) < nearest(s2) ? &s1 : &s2;
}
