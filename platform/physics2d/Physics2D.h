#pragma once
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "core/types/Vector2.h"
#include "platform/physics2d/RaycastHit2D.h"

class Collider2D;

// World-wide 2D physics queries and project settings. Layer masks are bit masks (1 << layer);
// -1 means every layer. Trigger colliders count in every query; a cast that starts inside a
// solid shape hits it at its start point with distance 0. Touching (distance zero) counts as
// overlapping. Queries filter by their own mask only; the layer matrix governs trigger contacts.
// Results are valid for the current frame only.
class Physics2D {
public:
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Settings of the current world; Engine::Reset puts them back to the defaults.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Mask of the layers that `layer` interacts with.
    static int GetLayerCollisionMask(int layer);
    // Every layer interacts with every other again (tests call this in their set-up).
    static void ResetLayerCollisionMatrix();
    // Bumped by every change of the matrix, so the world can re-test its pairs.
    static uint32_t layerMatrixVersion();
    static Vector2 gravity();
    static void SetGravity(Vector2 g);
    // When on, every query first picks up transforms moved since the last physics step.
    // When off, queries see the positions of the last step or SyncTransforms call (shape edits
    // are always seen at once). On by default; a burst of queries can sync once and turn it off.
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool value);
    static void SyncTransforms();
    // A burst of queries while nothing moves: syncs once on creation, keeps the queries from
    // syncing again while it lives, and puts the previous setting back.
    class QueryBurst {
    public:
        QueryBurst() : _previous(autoSyncTransforms()) {
            if (_previous) SyncTransforms();
            SetAutoSyncTransforms(false);
        }
        ~QueryBurst() { SetAutoSyncTransforms(_previous); }
        QueryBurst(const QueryBurst&) = delete;
        QueryBurst& operator=(const QueryBurst&) = delete;

    private:
        bool _previous;
    };

    // Ray casts: every collider the ray meets within `distance`, nearest first, one hit per
    // collider; at most `maxHits` of them when maxHits >= 0.
    static std::vector<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                             int layerMask = AllLayers, int maxHits = -1);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                                int layerMask = AllLayers) {
        return Raycast(origin, direction, distance, layerMask, -1);
    }
    // Several rays from one origin, each answered exactly as Raycast answers it alone
    // (hits[i] for rays[i]); the broad phase is walked once for all of them and each shape
    // decides once whether the origin lies inside it.
    struct FanRay {
        Vector2 direction;
        float distance = Infinity;
        int layerMask = AllLayers;
        int maxHits = -1;
    };
    static void RaycastFan(Vector2 origin, std::span<const FanRay> rays,
                           std::span<std::vector<RaycastHit2D>> hits);
    // First hit of the segment start -> end (empty hit when nothing is met).
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = AllLayers);
    static std::vector<RaycastHit2D> LinecastAll(Vector2 start, Vector2 end, int layerMask = AllLayers);

    // Overlap queries; the All forms list every collider, in registration order.
    static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask = AllLayers);
    // A box of `size` centred on `center`, turned by `angle` degrees about the view axis.
    static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle,
                                                  int layerMask = AllLayers);
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = AllLayers);
};
