#include "participants/IA.h"

#include <algorithm>
#include <span>

#include "arena/Playground.h"
#include "core/types/Random.h"
#include "participants/ParticipantCosts.h"
#include "participants/Player.h"
#include "participants/TrailCollider.h"
#include "platform/log/Log.h"
#include "platform/pathfinding/PathfindingSystem.h"
#include "platform/pathfinding/Seeker.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "territory/Zone.h"

namespace {

float Distance2D(Vector3 a, Vector3 b) {
    return Vector2::Distance(a.xy(), b.xy());
}

// The owner of a trail hit by a look-out ray, or 0 when the hit is no trail.
int TrailOwner(const RaycastHit2D& hit) {
    if (!hit.collider) return 0;
    SceneObject* o = hit.collider->gameObject();
    if (!o->CompareTag("TrailCollider")) return 0;
    auto* trail = o->GetComponent<TrailCollider>();
    return trail ? trail->OwnerID : 0;
}

// The look-out acts only on the human's trail (owner 1). Whether any of the rays could meet one:
// a ray can only hit a collider where its segment crosses the collider's box, so a ray whose box
// (widened well past any rounding) misses every such trail's box meets none of them, and the
// cast is skipped with nothing to miss.
// `rays()` gives the rays; they are only worked out once a human trail is there to test.
template <class Rays>
bool HumanTrailInReach(Vector2 origin, std::vector<Ref<TrailCollider>>& markers, Rays&& rays) {
    constexpr float kSlack = 0.5f;
    for (const Ref<TrailCollider>& marker : markers) {
        TrailCollider* trail = marker.get();
        if (!trail || trail->OwnerID != 1) continue;
        SceneObject* o = trail->gameObject();
        // Colliders on inactive objects take part in no query; TrailOwner reads the tag.
        if (!o->activeInHierarchy() || !o->CompareTag("TrailCollider")) continue;
        for (Collider2D* collider : trail->MarkedColliders()) {
            Bounds b = collider->bounds();
            Vector2 lo = b.min().xy() - Vector2{kSlack, kSlack}, hi = b.max().xy() + Vector2{kSlack, kSlack};
            for (const Physics2D::FanRay& r : rays()) {
                Vector2 end = origin + r.direction.normalized() * r.distance;
                if (std::max(origin.x, end.x) >= lo.x && std::min(origin.x, end.x) <= hi.x &&
                    std::max(origin.y, end.y) >= lo.y && std::min(origin.y, end.y) <= hi.y)
                    return true;
            }
        }
    }
    return false;
}

}  // namespace

void IA::Start() {
    _player = GetComponent<Player>();
    if (Player* p = _player.get())
        if (p->Zone) _zone = p->Zone->GetComponent<Zone>();
    if (!seeker) seeker = GetComponent<Seeker>();
}

bool IA::IsBot() const {
    Player* p = _player.get();
    return p && p->IsIA;
}

void IA::Redirect(Vector2 hitPoint) {
    _waypoints[0] = Vector3(hitPoint);
    FindPath(_waypoints[0], false);
    _hunting = true;
}

void IA::Update() {
    if (!IsBot()) return;
    ParticipantCosts::Scope cost(ParticipantCosts::botNanos);
    if (_waypoints.empty()) ChooseDestinations();
    if (_waypoints.empty()) return;

    Transform* t = transform();
    Vector3 pos = t->position();
    Vector2 origin = pos.xy();
    int own = _player->OwnerID;

    // The three look-out rays leave from one point: cast them together (one transform sync, one
    // walk of the broad phase). A hunting bot ignores them, and they are cast only when a human
    // trail is within their reach: nothing else they meet changes the plan.
    Physics2D::FanRay rays[3];
    bool aimed = false;
    auto aim = [&]() -> std::span<const Physics2D::FanRay> {
        if (!aimed) {
            aimed = true;
            Vector3 forward = t->up();
            Vector3 right = t->right();
            rays[0] = {forward.xy(), kFrontRay, Physics2D::AllLayers, 5};
            rays[1] = {(right + forward).xy(), kSideRay};
            rays[2] = {(forward - right).xy(), kSideRay};
        }
        return rays;
    };
    // The cast brings the physics up to date with every move made so far, first thing. The broad
    // phase's shape, and so the order of trigger contacts that begin together, follows those
    // moments: keep them, cast or not (the cast's own sync then finds nothing moved).
    if (Physics2D::autoSyncTransforms()) Physics2D::SyncTransforms();
    if (!_trailMarkers) _trailMarkers = &TrailCollider::All();
    if (!_hunting && HumanTrailInReach(origin, *_trailMarkers, aim)) LookOut(origin, aim(), own);

    if (!_waypointsPath.empty()) {
        _pointToReach = _waypointsPath.front();
        if (Distance2D(_waypointsPath.front(), pos) <= kReachDistance)
            _waypointsPath.erase(_waypointsPath.begin());
    } else {
        if (!_computingPath) FindPath(_waypoints[0], false);
        _pointToReach = _waypoints[0];
    }

    if (Distance2D(_waypoints[0], pos) <= kReachDistance) {
        _waypoints.erase(_waypoints.begin());
        _waypointsPath.clear();
        _hunting = false;
    }
}

void IA::LookOut(Vector2 origin, std::span<const Physics2D::FanRay> rays, int own) {
    std::vector<RaycastHit2D>* hits = _lookout;
    Physics2D::RaycastFan(origin, rays, std::span(hits, 3));
    // Straight ahead: the first trail met decides, and only the human's is worth a detour.
    for (const RaycastHit2D& hit : hits[0]) {
        int owner = TrailOwner(hit);
        if (owner == 0) continue;
        if (owner == 1 && owner != own) Redirect(hit.point);
        break;
    }
    // The diagonals, unless the front ray started a hunt; the last human trail hit wins.
    if (!_hunting)
        for (int k = 1; k < 3; ++k)
            for (const RaycastHit2D& hit : hits[k])
                if (TrailOwner(hit) == 1) Redirect(hit.point);
}

void IA::ChooseDestinations() {
    _waypoints.clear();
    Vector2 z1 = ChooseRandomZoneDest();
    Vector2 z2 = ChooseRandomZoneDest();
    Vector2 w1 = ChooseRandomWorldDest(z1, 0, 0);
    Vector2 w2 = ChooseRandomWorldDest(w1, 0, 0);
    _waypoints = {Vector3(z1), Vector3(w1), Vector3(w2), Vector3(z2)};
    _waypointsPath.clear();
    // Points on the rim or a no-go area are pulled onto the walkable grid. The rim collider only
    // reaches 20 units past the board's box, so a wander drawn beyond it is first brought back to
    // the board's edge: a bot aiming off the board would leave it (maps) or stand pinned against
    // the round board's edge for good, never reaching its aim.
    Playground* board = Playground::Instance.get();
    for (Vector3& p : _waypoints) {
        bool offBoard = board && !board->IsOnBoard(p.xy());
        if (offBoard) p = Vector3(board->NearestEdgePoint(p.xy()));
        if (offBoard || Physics2D::OverlapCircle(p.xy(), 1.f, kAvoidLayerMask)) {
            NearestNode n = PathfindingSystem::Get().GetNearest(p);
            if (n) p = n.position;
        }
    }
}

void IA::FindPath(Vector3 destination, bool /*forceBlock*/) {
    _computingPath = true;
    ++ParticipantCosts::pathRequests;
    Seeker* s = seeker.get();
    if (!s) {
        // Without a requester the request never completes: the bot keeps heading straight.
        Log::Warning("IA: no path requester on bot " + std::to_string(_player ? _player->OwnerID : 0));
        return;
    }
    Ref<IA> self(this);
    s->StartPath(transform()->position(), destination, [self](const Path& p) {
        if (IA* ia = self.get()) ia->OnPathComplete(p);
    });
}

void IA::OnPathComplete(const Path& p) {
    if (p.error) return;
    _computingPath = false;
    _waypointsPath = p.vectorPath;
}

Vector2 IA::ChooseRandomZoneDest() {
    if (Zone* z = _zone.get(); z && !z->zonePoints.empty())
        return z->zonePoints[static_cast<size_t>(Random::Range(0, static_cast<int>(z->zonePoints.size())))];
    float sx = Random::Range(0, 2) == 1 ? -1.f : 1.f;
    float sy = Random::Range(0, 2) == 1 ? -1.f : 1.f;
    float dx = Random::Range(0.f, 5.f);
    float dy = Random::Range(0.f, 5.f);
    Vector3 pos = transform()->position();
    return {pos.x + sx * dx, pos.y + sy * dy};
}

Vector2 IA::ChooseRandomWorldDest(Vector2 origPoint, int forceXdir, int forceYdir) {
    float xSign = Random::Range(0, 2) == 1 ? 1.f : -1.f;
    float ySign = Random::Range(0, 2) == 1 ? -1.f : 1.f;
    if (forceXdir != 0) xSign = static_cast<float>(forceXdir);
    if (forceYdir != 0) ySign = static_cast<float>(forceYdir);
    float dx = Random::Range(_wanderDistance.x, _wanderDistance.y);
    float dy = Random::Range(_wanderDistance.x, _wanderDistance.y);
    return {origPoint.x + dx * xSign, origPoint.y + dy * ySign};
}

std::vector<Vector3> IA::ChooseAvoidingPath() {
    Transform* t = transform();
    Vector3 pos = t->position();
    Vector3 up = t->up(), right = t->right();
    int own = _player ? _player->OwnerID : 0;
    auto ownTrail = [own](const RaycastHit2D& h) { return TrailOwner(h) == own && own != 0; };
    auto rightHits = Physics2D::RaycastAll(pos.xy(), (right + up).xy(), 50.f);
    auto leftHits = Physics2D::RaycastAll(pos.xy(), (up - right).xy(), 50.f);
    auto draw = [this] { return Random::Range(_wanderDistance.x, _wanderDistance.y); };

    Vector3 offset;
    bool decided = false;
    if (rightHits.empty() != leftHits.empty()) {
        if (!rightHits.empty() && ownTrail(rightHits.front())) {
            offset = -right * draw();
            decided = true;
        } else {
            for (const RaycastHit2D& h : leftHits)
                if (ownTrail(h)) {
                    offset = right * draw();
                    decided = true;
                }
        }
    }
    if (!decided) offset = -up * draw();
    _stopDetectionUntil = Time::time() + 0.25f;
    _waypointsPath.clear();
    return {pos + offset, Vector3(ChooseRandomZoneDest())};
}

void IA::CreateDots(Color color, int nameIndex, Vector2 position) {
    SceneObject* dot = Engine::Instantiate(Dot);
    if (!dot) return;
    dot->transform()->SetPosition(Vector3(position));
    dot->name = "Dot_" + std::to_string(nameIndex);
    if (auto* sprite = dot->GetComponentInChildren<SpriteRenderer>(true))
        sprite->color = color;
    else if (auto* mesh = dot->GetComponentInChildren<MeshRenderer>(true)) {
        MaterialPropertyBlock block;
        mesh->GetPropertyBlock(block);
        block.SetColor("_Color", color);
        mesh->SetPropertyBlock(block);
    }
    dots.emplace_back(dot);
}
