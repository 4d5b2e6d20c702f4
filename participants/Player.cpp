#include "participants/Player.h"

#include "core/GameManager.h"

void Player::UpdateSpeed() {
    auto* gm = GameManager::instance.get();
    if (!gm) return;
    _speed = IsIA ? gm->IASpeed : gm->PlayerSpeed;
    _rotationSpeed = IsIA ? gm->IARotationSpeed : gm->PlayerRotationSpeed;
}

void Player::Respawn() { _dead = false; }

void Player::KillPlayer(bool fromRvPanel, bool fromVictory) {
    if (_dead) return;
    _dead = true;
    auto* gm = GameManager::instance.get();
    if (!IsIA && !fromVictory && gm) {
        gm->OnGameOver(Maths::RoundToInt(ZonePercent * 100.0), KillCount);
        gm->CallDelayedGameOver(fromRvPanel ? 0.5f : 1.f, _drawing);
    }
    Engine::Destroy(gameObject());
}

void Player::Die(bool destroy) {
    _dead = true;
    if (destroy) Engine::Destroy(gameObject());
}
