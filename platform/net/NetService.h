#pragma once
#include <vector>

#include "platform/scene/Engine.h"

class RoomClient;

// Polls the room clients once a frame, at the start of the update step, so their callbacks run
// on the main thread before any component's Update.
class NetService : public EngineService {
public:
    void Add(RoomClient* client);
    void Remove(RoomClient* client);
    void NetworkStep() override;

private:
    std::vector<RoomClient*> _clients;
};
