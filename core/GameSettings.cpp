#include "core/GameSettings.h"

#include <atomic>

#include "platform/scene/Engine.h"

namespace {
struct PublishedSettings;
// The world's slot, once found: the record is asked for many times a frame, and a look-up walks
// the world's services. The slot clears it when it goes (Reset drops it with the world).
std::atomic<PublishedSettings*> gSlot{nullptr};

// Where the world keeps the published record; Reset drops it with the world.
struct PublishedSettings {
    GameSettings* current = nullptr;
    ~PublishedSettings() {
        PublishedSettings* self = this;
        gSlot.compare_exchange_strong(self, nullptr);
    }
};

PublishedSettings* Slot() {
    if (PublishedSettings* s = gSlot.load(std::memory_order_acquire)) return s;
    PublishedSettings* s = Engine::FindService<PublishedSettings>();
    if (s) gSlot.store(s, std::memory_order_release);
    return s;
}
}  // namespace

const GameSettings* GameSettings::Current() {
    PublishedSettings* slot = Slot();
    return slot ? slot->current : nullptr;
}

GameSettings::~GameSettings() {
    Withdraw();
}

void GameSettings::Publish() {
    Engine::Service<PublishedSettings>().current = this;
}

void GameSettings::Withdraw() {
    if (PublishedSettings* slot = Slot(); slot && slot->current == this) slot->current = nullptr;
}
