/*
 * Keeps type-erased handlers in subscription order and calls those whose key matches the raised
 * event. A Subscription holds the hub weakly together with an id, so resetting one after the hub
 * is gone does nothing. Handlers may subscribe, unsubscribe or raise again from inside a raise:
 * new entries go to the end of the list, and removed ones are emptied first and erased once the
 * outermost raise finishes.
 */
#include "core/MatchEvents.h"

#include <algorithm>

MatchEvents::MatchEvents() : _hub(std::make_shared<Hub>()) {}

void MatchEvents::Subscription::reset() {
    if (std::shared_ptr<Hub> hub = _hub.lock(); hub && _id != 0) hub->Remove(_id);
    _hub.reset();
    _id = 0;
}

std::size_t MatchEvents::SubscriberCount() {
    MatchEvents* self = Engine::FindService<MatchEvents>();
    return self ? self->_hub->Count() : 0;
}

std::uint64_t MatchEvents::Hub::Add(const void* key, std::function<void(const void*)> call) {
    std::uint64_t id = _nextId++;
    _entries.push_back({id, key, std::make_shared<const std::function<void(const void*)>>(std::move(call))});
    return id;
}

void MatchEvents::Hub::Remove(std::uint64_t id) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [id](const Entry& e) { return e.id == id; });
    if (it == _entries.end()) return;
    if (_raising > 0) {
        // Entries keep their places while a raise walks them; the walk skips the emptied one.
        it->call.reset();
        _removedWhileRaising = true;
        return;
    }
    _entries.erase(it);
}

bool MatchEvents::Hub::Raise(const void* key, const void* event) {
    bool heard = false;
    ++_raising;
    // Handlers subscribed during this raise wait for the next one.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_entries[i].key != key || !_entries[i].call) continue;
        // This copy keeps the function alive while it runs, even if the handler unsubscribes
        // itself or a new subscription makes the vector move its entries.
        std::shared_ptr<const std::function<void(const void*)>> call = _entries[i].call;
        heard = true;
        (*call)(event);
    }
    // A depth rather than a flag, since a handler may raise in turn: when the inner raise ends,
    // the depth goes from 2 to 1 and the outer walk's indexes stay valid.
    if (--_raising == 0 && _removedWhileRaising) {
        std::erase_if(_entries, [](const Entry& e) { return !e.call; });
        _removedWhileRaising = false;
    }
    return heard;
}

std::size_t MatchEvents::Hub::Count(const void* key) const {
    return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(),
                                                  [key](const Entry& e) { return e.key == key && e.call; }));
}

std::size_t MatchEvents::Hub::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return bool(e.call); }));
}
