#include "participants/Player2DCollider.h"

#include "match/GameManager.h"

void Player2DCollider::Start() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->EnableNewCutAlgo()) Engine::Destroy(gameObject());
}
