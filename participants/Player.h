#pragma once
#include "platform/scene/Scene.h"

// One participant: the human (OwnerID 1) or a bot.
// Movement, trail, capture, death and growth arrive with the participants' own work; this holds
// what the match lifecycle already relies on.
class Player : public Component {
public:
    int OwnerID = 0;
    bool IsIA = false;
    float ZonePercent = 0.f;
    int Level = 1;
    int KillCount = 0;
    bool _drawing = false;  // captured area at least once this match

    // Base values copied from the game manager (speed, turning).
    float _speed = 10.f;
    float _rotationSpeed = 8.f;

    void UpdateSpeed();
    void Respawn();
    void KillPlayer(bool fromRvPanel, bool fromVictory);
    void Die(bool destroy);
    bool IsDead() const { return _dead; }

private:
    bool _dead = false;
};
