#pragma once
#include <algorithm>
#include <vector>

#include "platform/scene/Engine.h"

// The living components of one kind that a world service keeps track of (renderers, lights,
// cameras...), so it never scans the scene for them. Members join when attached and leave when
// they die (OnJoinWorld / OnLeaveWorld); items() lists them in creation order (object, then
// component), the order a walk over the scene would meet them in; active() keeps the enabled
// ones on active objects, which is what a scan of the scene returned.
template <class T>
class ComponentList {
public:
    void Add(T* c) {
        _items.push_back(c);
        _sorted = false;
    }
    void Remove(T* c) {
        auto it = std::find(_items.begin(), _items.end(), c);
        if (it != _items.end()) _items.erase(it);
    }
    const std::vector<T*>& items() {
        if (!_sorted) {
            std::sort(_items.begin(), _items.end(),
                      [](const T* a, const T* b) { return a->creationOrder() < b->creationOrder(); });
            _sorted = true;
        }
        return _items;
    }
    template <class F>
    void ForEachActive(F&& f) {
        for (T* c : items())
            if (c->isActiveAndEnabled()) f(c);
    }
    size_t size() const { return _items.size(); }

private:
    std::vector<T*> _items;
    bool _sorted = true;
};

// The usual OnJoinWorld / OnLeaveWorld bodies: join a list of the world's Registry service, and
// leave it again (the registry may already be gone while the world is torn down).
template <class Registry, class T, class C>
void JoinWorldList(ComponentList<T> Registry::*list, C* component) {
    (Engine::Service<Registry>().*list).Add(component);
}
template <class Registry, class T, class C>
void LeaveWorldList(ComponentList<T> Registry::*list, C* component) {
    if (Registry* r = Engine::FindService<Registry>()) (r->*list).Remove(component);
}
