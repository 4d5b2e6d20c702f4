/*
 * Combines the enabled groups on an object and its ancestors into one alpha or flag, recomputed on
 * every call by a shared upward walk.
 */
#include "platform/ui/CanvasGroup.h"

namespace {
template <class F>
void ForGroupsAbove(const SceneObject* object, F&& f) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            f(*g);
            // The ignoring group itself still counts: with alpha 0.5 on it and 0.4 above, the
            // result is 0.5, not 0.2.
            if (g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const SceneObject* object) {
    float a = 1.f;
    ForGroupsAbove(object, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::InteractableAt(const SceneObject* object) {
    bool v = true;
    ForGroupsAbove(object, [&](const CanvasGroup& g) { v = v && g.interactable; });
    return v;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject* object) {
    bool v = true;
    ForGroupsAbove(object, [&](const CanvasGroup& g) { v = v && g.blocksRaycasts; });
    return v;
}
