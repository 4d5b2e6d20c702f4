/*
 * Keeps handlers in the order they were added and offers a press from the last backwards until one
 * returns true.
 */
#include "screens/BackKeyHandlers.h"

#include <algorithm>

void BackKeyHandlers::Add(Component* owner, Handler handler) {
    if (!owner || !handler) return;
    Engine::Service<BackKeyHandlers>()._entries.push_back({Ref<Component>(owner), std::move(handler)});
}

bool BackKeyHandlers::Offer() {
    auto* self = Engine::FindService<BackKeyHandlers>();
    if (!self) return false;
    auto& entries = self->_entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.owner; }),
                  entries.end());
    // A copy: a handler may close a panel whose owner adds or goes.
    const std::vector<Entry> now = entries;
    // The owner is tested again here because a handler called earlier in this pass may have
    // destroyed it.
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (it->owner && it->handler()) return true;
    return false;
}
