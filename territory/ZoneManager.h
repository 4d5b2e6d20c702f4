#pragma once
#include <vector>

#include "platform/scene/Scene.h"

class Player;

// Registry of zones and participants; spawns participants at free places.
class ZoneManager : public Component {
public:
    static inline Ref<ZoneManager> instance;
    static ZoneManager* Instance() { return instance.get(); }

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance.get() == this) instance.reset();
    }

    // Spawns a bot or the human; true when a participant was placed.
    bool SpawnPlayer(bool isIA);
    void RegisterPlayer(Player* p);
    void UnregisterPlayer(Player* p);
    int GetNbPlayers() const;
    Player* GetPlayerByID(int id) const;
    std::vector<Player*> GetPlayers() const;

private:
    std::vector<Ref<Player>> _players;
};
