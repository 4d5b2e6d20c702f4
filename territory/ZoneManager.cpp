/*
 * Keeps the registered players as Ref handles and answers counts, OwnerID lookups and plain
 * pointer lists from them, passing over handles that have gone empty.
 */
#include "territory/ZoneManager.h"

#include <algorithm>

#include "participants/Player.h"

bool ZoneManager::SpawnPlayer(bool /*isIA*/) { return false; }

void ZoneManager::RegisterPlayer(Player* p) {
    if (p && std::find(_players.begin(), _players.end(), Ref<Player>(p)) == _players.end()) _players.emplace_back(p);
}

void ZoneManager::UnregisterPlayer(Player* p) {
    // Empty handles go out in the same sweep, so a null argument clears just those.
    std::erase_if(_players, [p](const Ref<Player>& r) { return !r || r.get() == p; });
}

int ZoneManager::GetNbPlayers() const {
    int n = 0;
    for (auto& r : _players) n += static_cast<bool>(r);
    return n;
}

Player* ZoneManager::GetPlayerByID(int id) const {
    for (auto& r : _players)
        if (r && r->OwnerID == id) return r.get();
    return nullptr;
}

std::vector<Player*> ZoneManager::GetPlayers() const {
    std::vector<Player*> out;
    for (auto& r : _players)
        if (r) out.push_back(r.get());
    return out;
}
