#include "core/GameSettings.h"

#include "platform/scene/Engine.h"

namespace {
// Where the world keeps the published record; Reset drops it with the world.
struct PublishedSettings {
    GameSettings* current = nullptr;
};
}  // namespace

const GameSettings* GameSettings::Current() {
    PublishedSettings* slot = Engine::FindService<PublishedSettings>();
    return slot ? slot->current : nullptr;
}

GameSettings::~GameSettings() {
    Withdraw();
}

void GameSettings::Publish() {
    Engine::Service<PublishedSettings>().current = this;
}

void GameSettings::Withdraw() {
    if (PublishedSettings* slot = Engine::FindService<PublishedSettings>(); slot && slot->current == this)
        slot->current = nullptr;
}
