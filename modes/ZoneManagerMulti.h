#pragma once
#include <string>

#include "core/types/Vector2.h"
#include "platform/scene/Scene.h"

class RoomClient;
class ZoneMulti;

// Creates the shared territory: the master draws a free place and calls "CreateZone" on every
// member of the room, itself included, so all boards get it at the same spot.
class ZoneManagerMulti : public Component {
public:
    static inline Ref<ZoneManagerMulti> instance;
    static inline const std::string CREATE_ZONE = "CreateZone";
    static constexpr float kSharedZoneRadius = 5.f;

    std::string zonePrefab = "ZoneMulti";      // registered template with a ZoneMulti
    std::string playerPrefab = "PlayerMulti";  // not used yet

    void Awake() override;
    void OnDestroy() override;

    // Hooks the remote call up to the room client that carries it.
    void Attach(RoomClient* client);
    // Master only: draws a place and sends it to the room.
    void CreateGame();
    // The remote call "CreateZone": one territory, whatever the number of times it arrives.
    void CreateZone(Vector2 position);
    // Takes the shared territory (and its owner) off the board.
    void RemoveSharedZone();
    ZoneMulti* SharedZone() const { return _sharedZone.get(); }

private:
    RoomClient* _client = nullptr;
    Ref<ZoneMulti> _sharedZone;
};
