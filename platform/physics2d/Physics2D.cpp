/*
 * Static entry points that forward to two engine services: the settings, which hold the layer
 * matrix, gravity and the auto-sync switch, and the world, which holds the colliders and answers
 * the queries. Setters only write the settings; the world reads them at its next step or query.
 * Every query first looks the world up and returns an empty result when there is none. The
 * single-result overlap forms and the All forms share one world call and differ only in its
 * first-only flag.
 */
#include "platform/physics2d/Physics2D.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/physics2d/Physics2DSettings.h"
#include "platform/physics2d/Physics2DWorld.h"
#include "platform/scene/Engine.h"

namespace {

// Fetched anew on each call instead of being kept, since a Reset starts again from default
// settings.
Physics2DSettings& Settings2D() {
    return Engine::Service<Physics2DSettings>();
}

// Guards both the array index into masks and the shift by the layer number; callers return before
// touching either when it fails.
bool ValidLayer(int layer, const char* caller) {
    if (layer >= 0 && layer < 32) return true;
    Log::Error(std::string(caller) + ": layer out of range 0..31: " + std::to_string(layer));
    return false;
}

// Queries never create the world: with no collider ever enabled there is nothing to find.
Physics2DWorld* World() {
    return Engine::FindService<Physics2DWorld>();
}

}  // namespace

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA, "IgnoreLayerCollision") || !ValidLayer(layerB, "IgnoreLayerCollision")) return;
    auto& s = Settings2D();
    // The matrix is kept symmetric: for layers 3 and 5, a is 8 and b is 32, so masks[3] changes
    // bit 5 and masks[5] changes bit 3. Interact reads just one side, so updating one alone would
    // make the answer depend on argument order.
    uint32_t a = 1u << layerA, b = 1u << layerB;
    if (ignore) {
        s.masks[layerA] &= ~b;
        s.masks[layerB] &= ~a;
    } else {
        s.masks[layerA] |= b;
        s.masks[layerB] |= a;
    }
    // The next physics step compares this number with the one it last saw and re-tests every
    // collider, so standing contacts between newly ignored layers end there.
    ++s.version;
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    if (!ValidLayer(layerA, "GetIgnoreLayerCollision") || !ValidLayer(layerB, "GetIgnoreLayerCollision"))
        return false;
    return (Settings2D().masks[layerA] & (1u << layerB)) == 0;
}

int Physics2D::GetLayerCollisionMask(int layer) {
    if (!ValidLayer(layer, "GetLayerCollisionMask")) return 0;
    // A layer that interacts with all 32 gives -1, the same value as AllLayers.
    return static_cast<int>(Settings2D().masks[layer]);
}

void Physics2D::ResetLayerCollisionMatrix() {
    Settings2D().ResetMatrix();
}

uint32_t Physics2D::layerMatrixVersion() {
    return Settings2D().version;
}
Vector2 Physics2D::gravity() {
    return Settings2D().gravity;
}
void Physics2D::SetGravity(Vector2 g) {
    Settings2D().gravity = g;
}
bool Physics2D::autoSyncTransforms() {
    return Settings2D().autoSync;
}
void Physics2D::SetAutoSyncTransforms(bool value) {
    Settings2D().autoSync = value;
}

void Physics2D::SyncTransforms() {
    if (auto* w = World()) w->SyncTransforms();
}

std::vector<RaycastHit2D> Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                             int maxHits) {
    auto* w = World();
    if (!w) return {};
    return w->Raycast(origin, direction, distance, layerMask, maxHits);
}

void Physics2D::RaycastFan(Vector2 origin, std::span<const FanRay> rays,
                           std::span<std::vector<RaycastHit2D>> hits) {
    // Cleared even without a world. The world appends to these lists and skips rays with no
    // direction, so old hits would otherwise remain.
    for (auto& h : hits) h.clear();
    if (auto* w = World()) w->RaycastFan(origin, rays, hits);
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int layerMask) {
    auto hits = LinecastAll(start, end, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vector2 start, Vector2 end, int layerMask) {
    auto* w = World();
    if (!w) return {};
    Vector2 d = end - start;
    float length = d.magnitude();
    if (length <= 0.f) {
        // A zero-length cast is a point test at its start.
        std::vector<RaycastHit2D> hits;
        // These hits carry a zero normal and come in registration order, as all distances are
        // equal.
        for (Collider2D* c : w->OverlapPoint(start, layerMask, false))
            hits.push_back({c, start, {}, 0.f, 0.f});
        return hits;
    }
    // The direction is divided by its length, so distances are in world units: from (0,0) to
    // (0,4), a hit at distance 1 has fraction 0.25.
    auto hits = w->Raycast(start, d / length, length, layerMask, -1);
    for (auto& h : hits) h.fraction = h.distance / length;
    return hits;
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
    auto* w = World();
    if (!w) return nullptr;
    // The first is the earliest registered match, not the one nearest the centre; the world
    // gathers and sorts all matches before cutting the list.
    auto r = w->OverlapCircle(center, radius, layerMask, true);
    return r.empty() ? nullptr : r.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
    auto* w = World();
    return w ? w->OverlapCircle(center, radius, layerMask, false) : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask) {
    auto* w = World();
    if (!w) return nullptr;
    auto r = w->OverlapBox(center, size, angle, layerMask, true);
    return r.empty() ? nullptr : r.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask) {
    auto* w = World();
    return w ? w->OverlapBox(center, size, angle, layerMask, false) : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    auto* w = World();
    if (!w) return nullptr;
    auto r = w->OverlapPoint(point, layerMask, true);
    return r.empty() ? nullptr : r.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    auto* w = World();
    return w ? w->OverlapPoint(point, layerMask, false) : std::vector<Collider2D*>{};
}
