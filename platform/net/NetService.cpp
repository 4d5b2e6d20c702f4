#include "platform/net/NetService.h"

#include <algorithm>

#include "platform/net/RoomClient.h"

void NetService::Add(RoomClient* client) {
    if (client && std::find(_clients.begin(), _clients.end(), client) == _clients.end())
        _clients.push_back(client);
}

void NetService::Remove(RoomClient* client) {
    std::erase(_clients, client);
}

void NetService::NetworkStep() {
    // A callback may remove a client (its owner destroyed): walk a copy.
    std::vector<RoomClient*> clients = _clients;
    for (RoomClient* c : clients)
        if (std::find(_clients.begin(), _clients.end(), c) != _clients.end()) c->Poll();
}
