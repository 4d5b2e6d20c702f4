/*
 * Keeps one process-wide list of listeners and calls them when an event is raised. Ids come from a
 * counter that Reset leaves alone, so an old id can't remove a newer listener.
 */
#include "platform/scene/AppLifecycle.h"

#include <utility>
#include <vector>

namespace {

struct Entry {
    int id;
    AppLifecycle::Listener listener;
};

struct State {
    std::vector<Entry> listeners;
    int nextId = 1;
    bool quitRaised = false;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

int AppLifecycle::AddListener(Listener listener) {
    int id = S().nextId++;
    S().listeners.push_back({id, std::move(listener)});
    return id;
}

void AppLifecycle::RemoveListener(int id) {
    auto& l = S().listeners;
    for (auto it = l.begin(); it != l.end(); ++it)
        if (it->id == id) {
            l.erase(it);
            return;
        }
}

void AppLifecycle::Raise(AppEvent e) {
    if (e == AppEvent::Quit) {
        if (S().quitRaised) return;
        // Set before the calls, so a listener that raises Quit again returns at once.
        S().quitRaised = true;
    }
    // A copy, so listeners can come and go while the event runs.
    std::vector<Entry> snapshot = S().listeners;
    // Skips a listener that an earlier one removed during this event; one added meanwhile waits
    // for the next.
    for (Entry& entry : snapshot) {
        bool stillThere = false;
        for (const Entry& live : S().listeners) stillThere = stillThere || live.id == entry.id;
        if (stillThere && entry.listener) entry.listener(e);
    }
}

void AppLifecycle::Reset() {
    S().listeners.clear();
    S().quitRaised = false;
}
