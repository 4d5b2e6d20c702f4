/*
 * Collects the fitters and groups under a root, sorts each set by depth and runs the enabled ones,
 * all fitters before the first group.
 */
#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"

namespace {
// Counts the transform itself, so one without a parent has depth 1.
int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) ++d;
    return d;
}
}  // namespace

void LayoutRebuilder::Rebuild(Transform* root) {
    if (!root) return;
    SceneObject* o = root->gameObject();
    auto fitters = o->GetComponentsInChildren<ContentSizeFitter>();
    auto groups = o->GetComponentsInChildren<LayoutGroup>();
    if (fitters.empty() && groups.empty()) return;
    std::stable_sort(fitters.begin(), fitters.end(),
                     [](auto* a, auto* b) { return Depth(a->transform()) > Depth(b->transform()); });
    for (ContentSizeFitter* f : fitters)
        if (f->enabled()) f->Fit();
    // An outer group may resize an inner one, which must then arrange its children in the new
    // rectangle.
    std::stable_sort(groups.begin(), groups.end(),
                     [](auto* a, auto* b) { return Depth(a->transform()) < Depth(b->transform()); });
    for (LayoutGroup* g : groups)
        if (g->enabled()) g->Arrange();
}
