#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/scene/Engine.h"

// The match's event hub. Lower layers (zones, participants, the board) raise what happened; the
// layers above (achievements, screens, the match lifecycle) subscribe. Events are plain structs
// (see MatchEvent.h), raised synchronously on the main thread, handlers called in subscription
// order. The hub is a service of the world, so Engine::Reset drops every subscriber with it.
class MatchEvents {
public:
    // The subscribers of one world, shared with the subscriptions that point into it.
    struct Hub {
        std::uint64_t Add(const void* key, std::function<void(const void*)> call);
        void Remove(std::uint64_t id);
        bool Raise(const void* key, const void* event);
        std::size_t Count(const void* key) const;
        std::size_t Count() const;

    private:
        struct Entry {
            std::uint64_t id;
            const void* key;
            // Shared, so a handler that subscribes more during a raise keeps its own code alive.
            std::shared_ptr<const std::function<void(const void*)>> call;
        };
        std::vector<Entry> _entries;  // subscription order
        std::uint64_t _nextId = 1;
        int _raising = 0;
        bool _removedWhileRaising = false;
    };

    // Keeps a handler subscribed while it lives; destroying (or resetting) it unsubscribes.
    // Components hold these as members, so a destroyed component hears nothing more.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& o) noexcept : _hub(std::move(o._hub)), _id(std::exchange(o._id, 0)) {}
        Subscription& operator=(Subscription&& o) noexcept {
            if (this != &o) {
                reset();
                _hub = std::move(o._hub);
                _id = std::exchange(o._id, 0);
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { reset(); }

        void reset();
        explicit operator bool() const { return _id != 0 && !_hub.expired(); }

    private:
        friend class MatchEvents;
        Subscription(std::weak_ptr<Hub> hub, std::uint64_t id) : _hub(std::move(hub)), _id(id) {}
        std::weak_ptr<Hub> _hub;
        std::uint64_t _id = 0;
    };

    MatchEvents();

    // Subscribes `handler` to events of type E in the current world.
    template <class E>
    [[nodiscard]] static Subscription Subscribe(std::function<void(const E&)> handler) {
        MatchEvents& self = Engine::Service<MatchEvents>();
        std::uint64_t id = self._hub->Add(
            Key<E>(), [h = std::move(handler)](const void* e) { h(*static_cast<const E*>(e)); });
        return Subscription(self._hub, id);
    }

    // Calls every handler of E subscribed before the call began; true when there was one.
    template <class E>
    static bool Raise(const E& event) {
        MatchEvents* self = Engine::FindService<MatchEvents>();
        return self && self->_hub->Raise(Key<E>(), &event);
    }

    // Whether anyone listens for E, for work done only for a listener.
    template <class E>
    static bool HasSubscribers() {
        MatchEvents* self = Engine::FindService<MatchEvents>();
        return self && self->_hub->Count(Key<E>()) > 0;
    }

    // Every live subscription in the current world (tests: nothing is left behind).
    static std::size_t SubscriberCount();

private:
    // One address per event type.
    template <class E>
    static constexpr char eventKey = 0;
    template <class E>
    static const void* Key() {
        return &eventKey<E>;
    }

    std::shared_ptr<Hub> _hub;
};
