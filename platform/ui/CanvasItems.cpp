// What a canvas draws and ray casts hit: its graphics in order, with the fading of the groups
// and the clipping of the masks above each. The elements are found once per change of the
// tree's shape; every frame only combines their groups' and masks' current values.
#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace {

Rect ScreenBounds(const Canvas& canvas, RectTransform* rt) {
    auto corners = rt->GetWorldCorners();
    Vector2 mn(1e30f, 1e30f), mx(-1e30f, -1e30f);
    for (const Vector3& c : corners) {
        Vector2 s = canvas.WorldToScreen(c);
        mn = Vector2::Min(mn, s);
        mx = Vector2::Max(mx, s);
    }
    return Rect::MinMaxRect(mn.x, mn.y, mx.x, mx.y);
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

void PushItem(std::vector<Canvas::Item>& out, Graphic* g, float alpha, bool blocks, bool clipped,
              const Rect& clip, bool visible) {
    Canvas::Item item;
    item.graphic = g;
    item.alpha = alpha;
    item.blocksRaycasts = blocks;
    item.clipped = clipped;
    item.clip = clip;
    item.depth = int(out.size());
    item.visible = visible;
    out.push_back(item);
}

// What is under a masking element is clipped to its rectangle too.
void ClipTo(const Canvas& canvas, RectTransform* rt, bool& clipped, Rect& clip) {
    Rect r = ScreenBounds(canvas, rt);
    clip = clipped ? Intersect(clip, r) : r;
    clipped = true;
}

void ApplyGroup(const CanvasGroup& g, float& alpha, bool& blocks) {
    if (g.ignoreParentGroups) {
        alpha = g.alpha;
        blocks = g.blocksRaycasts;
    } else {
        alpha *= g.alpha;
        blocks = blocks && g.blocksRaycasts;
    }
}

}  // namespace

// --- the walk from scratch -----------------------------------------------------------------------

void Canvas::WalkItems(std::vector<Item>& out) const {
    out.clear();
    Transform* t = transform();
    float alpha = 1.f;
    bool blocks = true;
    if (Transform* p = t->parent()) {  // a nested canvas inherits its ancestors' groups
        alpha = CanvasGroup::AlphaAt(p->gameObject());
        blocks = CanvasGroup::BlocksRaycastsAt(p->gameObject());
    }
    Walk(t, alpha, blocks, false, {}, out);
}

void Canvas::Walk(Transform* t, float alpha, bool blocks, bool clipped, Rect clip,
                  std::vector<Item>& out) const {
    SceneObject* o = t->gameObject();
    if (!o->IsAlive() || !o->activeInHierarchy()) return;
    if (o != gameObject())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) return;  // draws itself
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
        if (g->enabled()) ApplyGroup(*g, alpha, blocks);
    Mask* mask = o->GetComponent<Mask>();
    bool masking = (mask && mask->enabled());
    if (Graphic* g = o->GetComponent<Graphic>(); g && g->enabled())
        PushItem(out, g, alpha, blocks, clipped, clip, !(masking && !mask->showMaskGraphic));
    if (auto* rm = o->GetComponent<RectMask2D>(); rm && rm->enabled()) masking = true;
    if (masking) ClipTo(*this, RectTransform::Ensure(o), clipped, clip);
    for (Transform* child : t->children()) Walk(child, alpha, blocks, clipped, clip, out);
}

// --- the gathered tree ---------------------------------------------------------------------------

const Canvas::ItemCache& Canvas::Items() const {
    if (_items.tree != transform()->treeVersion()) GatherItems();
    return _items;
}

void Canvas::GatherItems() const {
    ItemCache& c = _items;
    ++c.gathers;
    c.nodes.clear();
    c.groups.clear();
    c.above.clear();
    if (Transform* p = transform()->parent())
        for (const Transform* t = p; t; t = t->parent())
            for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>())
                if (g->enabled()) c.above.push_back(g);
    GraphicRaycaster* r = rootCanvas()->GetComponent<GraphicRaycaster>();
    c.raycaster = r;
    // The same visit as Walk; elements with nothing to draw, fade or clip are left out (what is
    // under them takes their place in the order).
    auto visit = [&](auto& self, Transform* t) -> void {
        SceneObject* o = t->gameObject();
        if (!o->IsAlive() || !o->activeInHierarchy()) return;
        if (o != gameObject())
            if (auto* canvas = o->GetComponent<Canvas>(); canvas && canvas->enabled()) return;
        Node n;
        n.object = o;
        n.firstGroup = uint32_t(c.groups.size());
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->enabled()) c.groups.push_back(g);
        n.groupCount = uint32_t(c.groups.size()) - n.firstGroup;
        if (Mask* m = o->GetComponent<Mask>(); m && m->enabled()) n.mask = m;
        if (Graphic* g = o->GetComponent<Graphic>(); g && g->enabled()) n.graphic = g;
        auto* rm = o->GetComponent<RectMask2D>();
        n.clips = n.mask || (rm && rm->enabled());
        if (n.clips) n.rect = o->GetComponent<RectTransform>();
        size_t at = c.nodes.size();
        bool kept = n.graphic || n.groupCount > 0 || n.clips;
        if (kept) c.nodes.push_back(n);
        for (Transform* child : t->children()) self(self, child);
        if (kept) c.nodes[at].end = uint32_t(c.nodes.size());
    };
    visit(visit, transform());
    c.tree = transform()->treeVersion();
}

void Canvas::Combine(size_t i, float alpha, bool blocks, bool clipped, Rect clip,
                     std::vector<Item>& out) const {
    const Node& n = _items.nodes[i];
    for (uint32_t k = 0; k < n.groupCount; ++k) ApplyGroup(*_items.groups[n.firstGroup + k], alpha, blocks);
    if (n.graphic)
        PushItem(out, n.graphic, alpha, blocks, clipped, clip, !(n.mask && !n.mask->showMaskGraphic));
    // A missing rectangle is made here as the walk makes it; that changes the tree, so the next
    // gather finds it.
    if (n.clips) ClipTo(*this, n.rect ? n.rect : RectTransform::Ensure(n.object), clipped, clip);
    for (size_t j = i + 1; j < n.end; j = _items.nodes[j].end) Combine(j, alpha, blocks, clipped, clip, out);
}

void Canvas::CollectItems(std::vector<Item>& out) const {
    out.clear();
    const ItemCache& c = Items();
    float alpha = 1.f;
    bool blocks = true;
    // The groups above a nested canvas, nearest first, up to one that ignores its parents.
    for (const CanvasGroup* g : c.above) {
        alpha *= g->alpha;
        if (g->ignoreParentGroups) break;
    }
    for (const CanvasGroup* g : c.above) {
        blocks = blocks && g->blocksRaycasts;
        if (g->ignoreParentGroups) break;
    }
    for (size_t j = 0; j < c.nodes.size(); j = c.nodes[j].end) Combine(j, alpha, blocks, false, {}, out);
}

GraphicRaycaster* Canvas::raycaster() const {
    return Items().raycaster;
}
