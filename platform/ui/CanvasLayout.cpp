// A canvas's layout pass, driven by what changed: the elements of the tree are gathered once per
// change of the tree's shape and then compared each frame, instead of walked and recomputed.
#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace {

struct Gathered {
    std::vector<std::pair<int, ContentSizeFitter*>> fitters;
    std::vector<std::pair<int, LayoutGroup*>> groups;
};

}  // namespace

Canvas::LayoutCache& Canvas::Layout() {
    if (_layout.tree != transform()->treeVersion()) GatherLayout();
    return _layout;
}

void Canvas::GatherLayout() {
    LayoutCache& c = _layout;
    c.tree = transform()->treeVersion();
    c.root = isRootCanvas();
    c.rootCanvas = rootCanvas();
    c.scaler = GetComponent<CanvasScaler>();
    c.placedAll = false;
    c.watched.clear();
    c.fitters.clear();
    c.groups.clear();
    if (!c.root) return;
    RectTransform::Ensure(gameObject());
    Gathered found;
    // Parents before children; each element's subtree follows it. Inactive parts are kept for the
    // rectangles (they are placed too) but their layout components do not run.
    auto walk = [&](auto& self, Transform* t, int depth, bool active) -> void {
        SceneObject* o = t->gameObject();
        if (!o->IsAlive()) return;
        active = active && o->activeInHierarchy();
        size_t at = c.watched.size();
        if (auto* rt = o->GetComponent<RectTransform>())
            c.watched.push_back({rt, t, 0, rt->version(), t->changes(), active});
        if (active) {
            for (ContentSizeFitter* f : o->GetComponents<ContentSizeFitter>())
                found.fitters.push_back({depth, f});
            for (LayoutGroup* g : o->GetComponents<LayoutGroup>()) found.groups.push_back({depth, g});
        }
        for (Transform* child : t->children()) self(self, child, depth + 1, active);
        if (at < c.watched.size() && c.watched[at].transform == t) c.watched[at].end = c.watched.size();
    };
    walk(walk, transform(), 0, true);
    std::stable_sort(found.fitters.begin(), found.fitters.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::stable_sort(found.groups.begin(), found.groups.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [d, f] : found.fitters) c.fitters.push_back(f);
    for (auto& [d, g] : found.groups) c.groups.push_back(g);
}

void Canvas::Resync(size_t first, size_t end) {
    ++_layout.passes;
    for (size_t i = first; i < end; ++i) _layout.watched[i].rect->SyncLayout();
}

void Canvas::RefreshLayout() {
    LayoutCache& c = Layout();
    if (!c.root || c.watched.empty()) return;
    if (c.scaler && c.scaler->enabled()) c.scaler->Handle();
    PlaceRoot(c.watched.front().rect);
    // Fitters and groups read texts and children that may change without telling anyone; they
    // only write a rectangle whose place or size really changes, and that marks it below.
    for (ContentSizeFitter* f : c.fitters)
        if (f->enabled()) f->Fit();
    for (LayoutGroup* g : c.groups)
        if (g->enabled()) g->Arrange();
    if (!c.placedAll) {
        Resync(0, c.watched.size());
        c.placedAll = true;
    } else {
        // The root's own transform follows the screen or the camera; only its rectangle matters.
        for (size_t i = 0; i < c.watched.size();) {
            const Watched& w = c.watched[i];
            if (!w.active) {
                i = w.end;
            } else if (w.rect->version() != w.version || (i > 0 && w.transform->changes() != w.changes)) {
                Resync(i, w.end);
                i = w.end;
            } else {
                ++i;
            }
        }
    }
    for (size_t i = 0; i < c.watched.size();) {
        Watched& w = c.watched[i];
        if (!w.active) {
            i = w.end;
            continue;
        }
        w.version = w.rect->version();
        w.changes = w.transform->changes();
        ++i;
    }
}
