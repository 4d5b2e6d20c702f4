#pragma once
#include <span>
#include <string>
#include <vector>

#include "core/MatchEvents.h"
#include "core/types/Vector2.h"
#include "platform/scene/Scene.h"

class Player;
class Zone;

// The registry of the match's zones and participants: free places, spawning, ids, look-ups, the
// ranking with its crown, and the encirclement check. Zones report to it through match events.
class ZoneManager : public Component {
public:
    static inline Ref<ZoneManager> instance;
    static ZoneManager* Instance() { return instance.get(); }

    // Registered template names of a territory and of a participant.
    std::string zonePrefab = "Zone";
    std::string playerPrefab = "Player";

    ZoneManager();
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // A free spawn point, or (0, 0) when none was found.
    Vector2 GetAvailablePosition();
    // Spawns a bot or the human; true when a zone was created.
    bool SpawnPlayer(bool isIA);
    Routine RetrySpawn(bool isIA);

    Player* GetPlayerByID(int OwnerId) const;
    void RegisterZone(Zone* zone, bool isPlayer);
    void DeregisterZone(Zone* zone);
    void RegisterPlayer(Player* player);
    void DeregisterPlayer(Player* player, bool callGameOver);
    // Same as DeregisterPlayer(player, false).
    void UnregisterPlayer(Player* player) { DeregisterPlayer(player, false); }

    Routine CallGameOver(float delay, bool drawing);
    void CheckEncompass(Zone* zone);

    int GetNbPlayers() const;
    // The ranking, highest share first; decides the crown.
    std::vector<Player*> GetSortedPlayerList();
    // The registered participants that still exist, in registration order.
    std::vector<Player*> GetPlayers() const;
    std::vector<Player*> Players() const { return GetPlayers(); }
    std::vector<Zone*> GetZones() const;
    // Zones the last encirclement check found inside the capturing zone, by owner id.
    const std::vector<int>& LastEncompassed() const { return _lastEncompassed; }
    int IDCounter() const { return _IDCounter; }
    // An owner id nobody has yet, for a territory that is not a spawned participant's.
    int TakeOwnerID() { return _IDCounter++; }

private:
    void KillOverwhelmed(Zone* zone, std::span<const Vector2> captured);
    bool IsRegistered(const Zone* zone) const;

    std::vector<MatchEvents::Subscription> _subscriptions;
    std::vector<Ref<Zone>> _zones;
    std::vector<Ref<Player>> _players;
    std::vector<int> _lastEncompassed;
    int _IDCounter = 2;
    bool _humanRetryPending = false;          // a RetrySpawn for the human is waiting
    Ref<Zone> _humanZone;                     // the last human zone spawned
    std::vector<Ref<Zone>> _botZonesToStart;  // spawned, not registered yet (they start next frame)
    bool HumanZoneAlive() const;
};
