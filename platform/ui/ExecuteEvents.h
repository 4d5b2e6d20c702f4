#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "platform/scene/Scene.h"

// Delivers a UI event to the components of an object that implement the handler interface H.
// Handlers may destroy objects or change component lists while the event runs.
class ExecuteEvents {
public:
    template <class H>
    static bool CanHandle(const SceneObject* object) {
        if (!object || !object->IsAlive()) return false;
        for (auto& c : object->components())
            if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
        return false;
    }

    // The first object from `root` up its parents that can handle H, or null.
    template <class H>
    static SceneObject* GetEventHandler(SceneObject* root) {
        for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent())
            if (CanHandle<H>(t->gameObject())) return t->gameObject();
        return nullptr;
    }

    // Calls `fn` on every handler of H on `target`; true if there was one.
    template <class H, class P, class E>
    static bool Execute(SceneObject* target, E& data, void (H::*fn)(P&)) {
        if (!target || !target->IsAlive()) return false;
        std::vector<std::pair<H*, std::shared_ptr<LifeToken>>> handlers;
        for (auto& c : target->components())
            if (c->IsAlive() && c->isActiveAndEnabled())
                if (auto* h = dynamic_cast<H*>(c.get())) handlers.emplace_back(h, c->Life());
        for (auto& [h, life] : handlers)
            if (life->alive) (h->*fn)(data);
        return !handlers.empty();
    }

    // Execute on the first object from `root` upwards that handles H; that object, or null.
    template <class H, class P, class E>
    static SceneObject* ExecuteHierarchy(SceneObject* root, E& data, void (H::*fn)(P&)) {
        SceneObject* target = GetEventHandler<H>(root);
        if (target) Execute(target, data, fn);
        return target;
    }
};
