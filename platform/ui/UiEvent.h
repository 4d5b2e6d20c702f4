#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Ref.h"

// A list of listeners a widget calls when something happens (a click, a new value). Listeners
// may add or remove listeners while it runs; a listener tied to an owner is skipped once that
// owner is destroyed, so a callback never reaches a dead component.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn) { return Add(std::move(fn), nullptr); }
    int AddListener(const EngineObject* owner, Listener fn) {
        return Add(std::move(fn), owner ? owner->Life() : nullptr);
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int listenerCount() const { return int(_listeners.size()); }

    void Invoke(Args... args) const {
        auto copy = _listeners;
        for (const Entry& e : copy) {
            if (e.owner && !e.owner->alive) continue;
            if (e.fn) e.fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
        std::shared_ptr<LifeToken> owner;
    };
    int Add(Listener fn, std::shared_ptr<LifeToken> owner) {
        _listeners.push_back({++_nextId, std::move(fn), std::move(owner)});
        return _nextId;
    }
    std::vector<Entry> _listeners;
    int _nextId = 0;
};
