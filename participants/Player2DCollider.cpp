/*
 * Destroys its whole object at start unless EnableNewCutAlgo is on.
 */
#include "participants/Player2DCollider.h"

#include "core/GameSettings.h"

void Player2DCollider::Start() {
    if (!GameSettings::On(&GameSettings::EnableNewCutAlgo)) Engine::Destroy(gameObject());
}
