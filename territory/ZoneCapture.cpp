#include "territory/Zone.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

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

// ---- Capture -------------------------------------------------------------------------------

void Zone::CleanCandidate(std::vector<Vector2>& candidate) {
    // From the end down: a point too far from or too close to the nearest later point that was
    // kept goes. The last point always stays; the closing pair is not examined. The kept points
    // are gathered at the back in place (the write position stays above the read one).
    if (candidate.size() < 2) return;
    size_t kept = candidate.size() - 1;
    for (size_t k = candidate.size() - 1; k-- > 0;) {
        float d = Vector2::Distance(candidate[k], candidate[kept]);
        if (d > 5.f || d < 0.3f) continue;
        candidate[--kept] = candidate[k];
    }
    candidate.erase(candidate.begin(), candidate.begin() + static_cast<std::ptrdiff_t>(kept));
}

void Zone::DrawZone(const std::vector<Vector2>& points) {
    if (IsDestroyed || points.empty()) return;
    const std::vector<Vector2>& O = zonePoints;
    const int n = static_cast<int>(O.size());
    if (n == 0) {
        Log::Warning("DrawZone => the zone has no outline, nothing to merge : " + std::to_string(OwnerID));
        return;
    }
    if (!WithinWorld(points)) {
        Log::Warning("DrawZone => the trail has non-finite or far-off points, keeping the outline : " +
                     std::to_string(OwnerID));
        return;
    }
    int E = NearestFromTenMillion(O, points.back());
    _indexEnter = E;
    int X = _indexExit;
    if (X < 0 || X >= n) {
        // No exit recorded against this outline (the owner never left, or the index is stale).
        Log::Warning("DrawZone => no exit index on the outline (" + std::to_string(X) +
                     "), keeping the outline : " + std::to_string(OwnerID));
        return;
    }
    const int d = std::abs(X - E);
    const int lo = std::min(X, E);

    const std::vector<Vector2>& T = points;
    const std::vector<Vector2> R(points.rbegin(), points.rend());
    if (E == X) {
        X = E + 1;
        _indexExit = X;
    }

    auto slice = [&O](std::vector<Vector2>& out, int from, int to) {  // O[from ... to - 1]
        from = std::max(from, 0);
        to = std::min(to, static_cast<int>(O.size()));
        if (from < to) out.insert(out.end(), O.begin() + from, O.begin() + to);
    };
    auto replaceForm = [&](std::vector<Vector2>& candidate, std::vector<Vector2>& givenUp) {
        slice(givenUp, lo, lo + d + 1);
        slice(candidate, 0, lo);
        const std::vector<Vector2>& trail = X > E ? R : T;
        candidate.insert(candidate.end(), trail.begin(), trail.end());
        slice(candidate, lo + d + 1, n);
    };
    auto keepForm = [&](std::vector<Vector2>& candidate, std::vector<Vector2>& givenUp) {
        if (X < E) {
            slice(givenUp, E, n);
            slice(givenUp, 0, X);
            slice(candidate, X, E);
            candidate.insert(candidate.end(), R.begin(), R.end());
        } else {
            slice(givenUp, X, n);
            slice(givenUp, 0, E);
            slice(candidate, E, X);
            candidate.insert(candidate.end(), T.begin(), T.end());
        }
    };

    // The first keeps the longer arc of the old outline, the second the shorter one (both the
    // same when the trail ends sit exactly opposite).
    std::vector<Vector2> first, firstGivenUp, second, secondGivenUp;
    first.reserve(static_cast<size_t>(n) + T.size());
    second.reserve(static_cast<size_t>(n) + T.size());
    if (n >= 2 * d)
        replaceForm(first, firstGivenUp);
    else
        keepForm(first, firstGivenUp);
    if (n > 2 * d)
        keepForm(second, secondGivenUp);
    else
        replaceForm(second, secondGivenUp);
    CleanCandidate(first);
    CleanCandidate(second);

    int r = AdoptOutline(first, second, &first, &second);
    _playerExitPosition = Vector3::zero();
    if (r == 0) return;  // nothing adopted: no capture to show or to kill with

    std::vector<Vector2> captured = std::move(r == 1 ? firstGivenUp : secondGivenUp);
    if (!captured.empty()) {
        if (Vector2::Distance(captured.front(), T.front()) < Vector2::Distance(captured.front(), T.back()))
            std::reverse(captured.begin(), captured.end());
        captured.insert(captured.end(), T.begin(), T.end());
    }
    _lastCapturedArea = captured;
    if (captured.empty()) return;

    // Fewer than three points enclose nothing to show (a trail of one point).
    if (captured.size() >= 3) {
        if (_animMeshTriangulator.isTriangulating && _animMeshTriangulator.UpdateJobStatus(true))
            PopulateMeshAnimated(_animMeshTriangulator.indexes);
        _animMeshTriangulator.TriangulateWithJob(captured);
        AssignVertices(_animMeshVertices, captured);
    }

    // Rivals caught inside the new ground die (the registry of participants decides who).
    if (NewCutAlgo()) MatchEvents::Raise(MatchEvent::ZoneCaptured{this, captured});
}

bool Zone::IsUserOverwhelmByCutter(Vector3 userPoint, std::span<const Vector2> concurrentZone) const {
    return MeshUtils::IsPointInside(userPoint, concurrentZone);
}
