/*
 * Rechecks the burst every frame; a missing or inactive one gives the loss title.
 */
#include "screens/GameOverHeading.h"

#include "services/LocalizationText.h"

void GameOverHeading::Apply() {
    auto* text = GetComponent<LocalizationText>();
    if (!text) return;
    SceneObject* burst = victory.get();
    text->key = burst && burst->activeSelf() ? winKey : lossKey;
}
