/*
 * Puts one shared territory on each board of a room. CreateGame only draws a position and sends
 * it; the zone itself is built in CreateZone, when the call arrives through the handler that
 * Attach registered. Attach therefore has to come before CreateGame, which otherwise just logs a
 * warning.
 */
#include "modes/ZoneManagerMulti.h"

#include "arena/Playground.h"
#include "modes/MultiManager.h"
#include "modes/ZoneMulti.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/log/Log.h"
#include "platform/net/RoomClient.h"

void ZoneManagerMulti::Awake() {
    instance = this;
}

void ZoneManagerMulti::OnDestroy() {
    // The handler captures this component, so it is cleared before the component goes.
    if (_client) _client->RegisterCall(CREATE_ZONE, nullptr);
    if (instance.get() == this) instance.reset();
}

void ZoneManagerMulti::Attach(RoomClient* client) {
    _client = client;
    if (!client) return;
    // Whoever sent it, the server has checked it came from the master and lies on the board.
    client->RegisterCall(CREATE_ZONE, [this](Vector2 position, int) { CreateZone(position); });
}

void ZoneManagerMulti::CreateGame() {
    Playground* board = Playground::Instance.get();
    if (!board || !_client) {
        Log::Warning("ZoneManagerMulti => no board or no room to start");
        return;
    }
    Vector2 position = board->GetAvailablePosition();
    if (!_client->SendCall(CREATE_ZONE, position))
        Log::Warning("ZoneManagerMulti => the board could not be sent");
}

void ZoneManagerMulti::CreateZone(Vector2 position) {
    // A repeated call must not add a second zone; RemoveSharedZone empties the reference, which
    // lets a later launch through.
    if (_sharedZone) {
        Log::Warning("ZoneManagerMulti => CreateZone again; the board already has its territory");
        return;
    }
    SceneObject* object = Engine::Instantiate(zonePrefab);
    auto* zone = object ? object->GetComponent<ZoneMulti>() : nullptr;
    if (!zone) {
        Log::Error("ZoneManagerMulti => the template has no ZoneMulti : " + zonePrefab);
        // Without the component the instance is useless, so it is not left on the board.
        if (object) Engine::Destroy(object);
        return;
    }
    zone->Offset = position;
    zone->IsPlayer = false;
    // An id of its own: 1 is the human's everywhere else in the game.
    ZoneManager* zm = ZoneManager::Instance();
    zone->OwnerID = zm ? zm->TakeOwnerID() : 0;
    zone->Radius = kSharedZoneRadius;
    // Stored before the manager is told, so SharedZone() already answers during OnGameLaunched.
    _sharedZone = zone;
    if (MultiManager* mm = MultiManager::Instance.get()) mm->OnGameLaunched();
}

void ZoneManagerMulti::RemoveSharedZone() {
    ZoneMulti* zone = _sharedZone.get();
    // Emptied first, so SharedZone() is null for whatever runs during the removal.
    _sharedZone.reset();
    if (!zone) return;
    if (Player* owner = zone->Owner.get()) {
        owner->Die(true);
    } else {
        // With no owner to die, the zone is taken out of the registry and destroyed by hand.
        if (ZoneManager* zm = ZoneManager::Instance()) zm->DeregisterZone(zone);
        Engine::Destroy(zone->gameObject());
    }
}
