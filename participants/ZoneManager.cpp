/*
 * Keeps the match's zones and participants in two lists and changes them mostly in answer to match
 * events. SpawnPlayer only creates and configures a zone; the ZoneStarted event later brings that
 * zone to RegisterZone, which gives it colours and creates its Player. Both lists hold Refs that
 * can go empty, so look-ups skip the dead entries. Awake has to run before those events are
 * raised, because the subscriptions are made there.
 */
#include "participants/ZoneManager.h"

#include <algorithm>
#include <string>

#include "arena/Playground.h"
#include "core/GameSettings.h"
#include "core/MatchEvent.h"
#include "geometry/MeshUtils.h"
#include "participants/ColorManager.h"
#include "participants/NameManager.h"
#include "participants/Player.h"
#include "platform/log/Log.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/MeshFilter.h"
#include "territory/Zone.h"

ZoneManager::ZoneManager() {}

void ZoneManager::Awake() {
    instance = this;
    using namespace MatchEvent;
    auto& s = _subscriptions;
    s.push_back(MatchEvents::Subscribe<ZoneStarted>([this](const ZoneStarted& e) {
        if (e.zone) RegisterZone(e.zone, e.zone->IsPlayer);
    }));
    s.push_back(
        MatchEvents::Subscribe<ZoneRemoved>([this](const ZoneRemoved& e) { DeregisterZone(e.zone); }));
    s.push_back(MatchEvents::Subscribe<ZoneCaptured>(
        [this](const ZoneCaptured& e) { KillOverwhelmed(e.zone, e.captured); }));
    s.push_back(MatchEvents::Subscribe<ZoneOwnerQuery>([this](const ZoneOwnerQuery& q) {
        // The first answer wins: a query already marked registered is left alone, and one whose
        // owner has no Player stays unanswered.
        if (q.registered || !q.zone) return;
        if (Player* p = GetPlayerByID(q.zone->OwnerID)) {
            q.registered = true;
            q.position = p->transform()->position();
        }
    }));
    // A new board: the participants of the old one go, and so do bot zones placed on the old one
    // that have not started yet (they would start where the new board may have no ground).
    s.push_back(MatchEvents::Subscribe<NewBoard>([this](const NewBoard&) {
        for (Player* p : GetPlayers())
            if (p) p->Die(true);
        // This list is pruned only at the next bot spawn, so it can still hold zones that have
        // registered since; those are skipped.
        for (const Ref<Zone>& z : _botZonesToStart)
            if (Zone* zone = z.get(); zone && !IsRegistered(zone)) {
                zone->gameObject()->SetActive(false);  // gone before its start could run
                Engine::Destroy(zone->gameObject());
            }
        _botZonesToStart.clear();
    }));
}

// Routines stop with their host: a retry that never ran must not hold back the next spawn.
void ZoneManager::OnDisable() {
    _humanRetryPending = false;
}

void ZoneManager::OnDestroy() {
    // Only the current instance clears the pointer, so destroying an older manager late leaves its
    // successor in place.
    if (instance.get() == this) instance.reset();
    _subscriptions.clear();
}

// Rivals whose way home lies inside ground just captured die: where they left their own zone, or
// where they are while inside it.
void ZoneManager::KillOverwhelmed(Zone* zone, std::span<const Vector2> captured) {
    if (!zone) return;
    // Refs rather than raw pointers: if one death takes another participant away, that entry reads
    // as null when its turn comes.
    std::vector<Ref<Player>> rivals;
    for (Player* p : GetPlayers()) rivals.emplace_back(p);
    for (const Ref<Player>& ref : rivals) {
        Player* p = ref.get();
        if (!p || p->OwnerID == zone->OwnerID) continue;
        Vector2 e = Vector2::zero();
        if (Zone* own = p->PlayerZone()) e = own->GetExitPosition();
        // Zero means no exit point and also covers a rival without a zone; both are tested where
        // they stand. An exit at (4, 2) is tested as (4, 2, 0).
        Vector3 tested = e == Vector2::zero() ? p->transform()->position() : Vector3{e.x, e.y, 0.f};
        if (zone->IsUserOverwhelmByCutter(tested, captured)) p->Die(true);
    }
}

// Takes a single candidate from the board and refuses it rather than trying another, so a caller
// that gets (0, 0) has to ask again.
Vector2 ZoneManager::GetAvailablePosition() {
    Playground* board = Playground::Instance.get();
    if (!board) return Vector2::zero();  // no board yet: the same as no free place
    Vector2 p = board->GetAvailablePosition();
    // Id 1 is the human's, as SpawnPlayer assigns it. The limit itself is refused too: with the
    // human at (0, 0), a candidate at (12, 16) is exactly 20 away and fails.
    if (Player* human = GetPlayerByID(1)) {
        Vector3 h = human->transform()->position();
        if (Vector2::Distance({h.x, h.y}, p) <= 20.f) return Vector2::zero();
    }
    // The circle has the radius that SpawnPlayer gives a new zone, so the starting ground is kept
    // off the tagged colliders.
    for (Collider2D* c : Physics2D::OverlapCircleAll(p, 3.f)) {
        const SceneObject* o = c->gameObject();
        if (o->CompareTag("Zone") || o->CompareTag("DeathCollider") || o->CompareTag("TrailCollider"))
            return Vector2::zero();
    }
    for (const Ref<Zone>& z : _zones)
        if (Zone* zone = z.get(); zone && zone->IsPointInside({p.x, p.y, 0.f})) return Vector2::zero();
    return p;
}

// True means that a zone exists, not yet a Player. When there is no room, the human is retried by
// a coroutine, while a bot just fails and its caller decides what follows.
bool ZoneManager::SpawnPlayer(bool isIA) {
    // One human at a time: while a retry waits for room, it is the one that spawns him, and a
    // human zone spawned but not yet started (or still alive) is not doubled.
    if (!isIA && (_humanRetryPending || HumanZoneAlive())) return false;
    Vector2 position = GetAvailablePosition();
    if (position == Vector2::zero()) {
        if (!isIA) {
            // Set before the coroutine starts, so other requests for the human return false until
            // RetrySpawn clears it.
            _humanRetryPending = true;
            StartCoroutine(RetrySpawn(false));
        }
        return false;
    }
    int id = 1;
    // The counter starts at 2, which leaves 1 to the human: bots get 2, 3, 4 unless TakeOwnerID
    // draws a number in between. An id drawn for a spawn that then fails is not used again.
    if (isIA) id = _IDCounter++;
    SceneObject* object = Engine::Instantiate(zonePrefab);
    Zone* zone = object ? object->GetComponent<Zone>() : nullptr;
    if (!zone) {
        Log::Error("ZoneManager => the zone template has no Zone : " + zonePrefab);
        if (object) Engine::Destroy(object);
        return false;
    }
    // These fields must be set before the zone starts: its start event leads to RegisterZone,
    // which reads IsPlayer, OwnerID and Offset to build the participant.
    zone->Radius = 3.f;
    zone->OwnerID = id;
    zone->Offset = position;
    zone->IsPlayer = !isIA;
    if (!isIA) _humanZone = zone;
    if (isIA) {
        std::erase_if(_botZonesToStart, [this](const Ref<Zone>& z) { return !z || IsRegistered(z.get()); });
        _botZonesToStart.emplace_back(zone);
    }
    return true;
}

// The Ref alone is not enough: a zone already marked destroyed, or whose object is being
// destroyed, can still be reached for a while but must not block a new human.
bool ZoneManager::HumanZoneAlive() const {
    Zone* z = _humanZone.get();
    return z && !z->IsDestroyed && !z->gameObject()->IsDestroying();
}

Routine ZoneManager::RetrySpawn(bool isIA) {
    Log::Debug("RetrySpawn");
    co_await WaitSeconds{0.025f};
    // Cleared first, or SpawnPlayer(false) would see the flag and return at once. If there is
    // still no room, that call sets it again and starts another 0.025 s wait.
    if (!isIA) _humanRetryPending = false;
    SpawnPlayer(isIA);
}

Player* ZoneManager::GetPlayerByID(int OwnerId) const {
    for (const Ref<Player>& r : _players)
        if (Player* p = r.get(); p && p->OwnerID == OwnerId) return p;
    return nullptr;
}

bool ZoneManager::IsRegistered(const Zone* zone) const {
    return std::any_of(_zones.begin(), _zones.end(), [zone](const Ref<Zone>& r) { return r.get() == zone; });
}

void ZoneManager::RegisterZone(Zone* zone, bool isPlayer) {
    if (!zone) return;
    // A repeated start event must not give the zone a second colour and a second Player.
    if (IsRegistered(zone)) return;
    _zones.emplace_back(zone);

    ColorManager* colors = ColorManager::Instance.get();
    if (colors) {
        // The index is kept on the zone so that DeregisterZone can hand it back to the palette.
        int index = isPlayer ? colors->PlayerColorIndex() : colors->GetRandomColorIndex();
        zone->IndexColor = index;
        zone->Color = colors->GetColorForIndex(index);
        zone->ShadowColor = colors->GetShadowColorForIndex(index);
        zone->ScoreColor = colors->GetScoreColorForIndex(index);
    } else {
        Log::Warning("ZoneManager => no palette, the zone keeps its template colours");
    }

    SceneObject* object = nullptr;
    if (const Template* t = Engine::GetTemplate(playerPrefab))
        object = Engine::Instantiate(*t, {zone->Offset.x, zone->Offset.y, 0.f}, Quaternion::identity());
    Player* player = object ? object->GetComponent<Player>() : nullptr;
    if (!player) {
        Log::Error("ZoneManager => the participant template is missing or has no Player : " + playerPrefab);
        if (object) Engine::Destroy(object);
        return;
    }
    std::string name;
    if (NameManager* names = NameManager::Instance.get())
        name = isPlayer ? names->GetPlayerName() : names->GetRandomName();
    // The links between zone and participant are filled in before RegisterPlayer, so look-ups by
    // owner id find a complete Player.
    player->IsIA = !zone->IsPlayer;
    player->OwnerID = zone->OwnerID;
    player->Zone = zone->GetComponent<MeshFilter>();
    player->PlayerName = name;
    zone->Owner = player;
    RegisterPlayer(player);
}

void ZoneManager::DeregisterZone(Zone* zone) {
    auto it =
        std::find_if(_zones.begin(), _zones.end(), [zone](const Ref<Zone>& r) { return r.get() == zone; });
    // A zone that is not listed is ignored, so removing it twice does not release its colour index
    // twice.
    if (it == _zones.end()) return;
    if (ColorManager* colors = ColorManager::Instance.get()) colors->DeregisterColorIndex(zone->IndexColor);
    _zones.erase(it);
}

void ZoneManager::RegisterPlayer(Player* player) {
    if (!player) return;
    if (std::any_of(_players.begin(), _players.end(),
                    [player](const Ref<Player>& r) { return r.get() == player; }))
        return;
    _players.emplace_back(player);
}

void ZoneManager::DeregisterPlayer(Player* player, bool /*callGameOver*/) {
    // Entries whose Player is gone are swept out as well, so a null argument simply cleans the
    // list.
    std::erase_if(_players, [player](const Ref<Player>& r) { return !r || r.get() == player; });
}

Routine ZoneManager::CallGameOver(float delay, bool drawing) {
    co_await WaitSeconds{delay};
    MatchEvents::Raise(MatchEvent::GameOver{drawing, nullptr});
}

// Goes from the newest registration to the oldest, and LastEncompassed keeps that order. The old
// result is dropped first, even when zone is null.
void ZoneManager::CheckEncompass(Zone* zone) {
    _lastEncompassed.clear();
    if (!zone) return;
    std::vector<Ref<Zone>> zones = _zones;
    for (auto it = zones.rbegin(); it != zones.rend(); ++it) {
        Zone* other = it->get();
        if (!other || other == zone) continue;
        if (other->zonePoints.empty()) {
            Log::Error("Encompass => a zone has no points : " + std::to_string(other->OwnerID));
            continue;
        }
        // One point stands for the whole rival: its zone counts as encircled when its first
        // outline point lies inside.
        Vector2 first = other->zonePoints.front();
        if (!zone->IsPointInside({first.x, first.y, 0.f})) continue;
        // A point on the outline itself does not count as encircled.
        if (std::any_of(zone->zonePoints.begin(), zone->zonePoints.end(),
                        [first](Vector2 q) { return q.ExactlyEquals(first); }))
            continue;
        // Encircled rivals survive under this rule; the check only finds them.
        GetPlayerByID(other->OwnerID);
        _lastEncompassed.push_back(other->OwnerID);
    }
}

// Counts live Refs instead of taking the list's size, since a destroyed participant's entry can
// stay until the next DeregisterPlayer.
int ZoneManager::GetNbPlayers() const {
    return static_cast<int>(
        std::count_if(_players.begin(), _players.end(), [](const Ref<Player>& r) { return bool(r); }));
}

std::vector<Player*> ZoneManager::GetSortedPlayerList() {
    std::vector<Player*> list = GetPlayers();
    // Sorting upwards and then reversing puts the later registration first among equal shares. A
    // 10, B 30, C 30 stays A, B, C after the stable sort and becomes C, B, A.
    std::stable_sort(list.begin(), list.end(),
                     [](Player* a, Player* b) { return a->ZonePercent < b->ZonePercent; });
    std::reverse(list.begin(), list.end());

    bool crownDisabled = GameSettings::On(&GameSettings::CrownDisabled);
    // CrownDisabled wins over ForceCrownOnPlayer: with both on, the living participants reach the
    // last branch and their crowns are hidden.
    bool forceOnHuman = GameSettings::On(&GameSettings::ForceCrownOnPlayer) && !crownDisabled;
    for (size_t i = 0; i < list.size(); ++i) {
        SceneObject* crown = list[i]->Crown.get();
        if (!crown) continue;
        if (list[i]->IsDead()) {
            // A fallen human waiting for his revive offer is off the board: no crown floats there.
            crown->SetActive(false);
        } else if (forceOnHuman) {
            crown->SetActive(!list[i]->IsIA);
        } else if (i == 0 && !crownDisabled) {
            crown->SetActive(true);
            list[i]->SetIsKing(true);
        } else {
            crown->SetActive(false);
            list[i]->SetIsKing(false);
        }
    }
    // Participants without a zone leave the ranking only now, after the loop, so their crowns were
    // updated too.
    std::erase_if(list, [](Player* p) { return p->PlayerZone() == nullptr; });
    return list;
}

std::vector<Player*> ZoneManager::GetPlayers() const {
    std::vector<Player*> out;
    out.reserve(_players.size());
    for (const Ref<Player>& r : _players)
        if (Player* p = r.get()) out.push_back(p);
    return out;
}

std::vector<Zone*> ZoneManager::GetZones() const {
    std::vector<Zone*> out;
    out.reserve(_zones.size());
    for (const Ref<Zone>& r : _zones)
        if (Zone* z = r.get()) out.push_back(z);
    return out;
}
