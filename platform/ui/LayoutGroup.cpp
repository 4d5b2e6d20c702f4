/*
 * Gives layout groups their shared tools: finding the children to place, measuring them and
 * writing their rectangles. Lookups are cached against the tree's version, while enabled flags and
 * LayoutElement values are read afresh on each call. A concrete group would combine Children, the
 * two size queries and Put in its Arrange.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

const RectTransform::LayoutParts& RectTransform::layoutParts() const {
    uint64_t tree = transform()->treeVersion();
    if (_partsTree != tree) {
        SceneObject* o = gameObject();
        _parts = {o->GetComponent<LayoutElement>(), o->GetComponent<LayoutGroup>(), o->GetComponent<Text>()};
        _partsTree = tree;
    }
    return _parts;
}

std::vector<RectTransform*> LayoutGroup::Children() const {
    uint64_t tree = transform()->treeVersion();
    if (_childrenTree != tree) {
        _children.clear();
        for (Transform* t : transform()->children()) {
            SceneObject* o = t->gameObject();
            if (!o->IsAlive() || !o->activeInHierarchy()) continue;
            if (auto* rt = o->GetComponent<RectTransform>()) _children.push_back(rt);
        }
        _childrenTree = tree;
    }
    std::vector<RectTransform*> out;
    out.reserve(_children.size());
    // ignoreLayout is a plain field that can change without a new tree version, so it is tested
    // outside the cache. A disabled LayoutElement keeps nothing out.
    for (RectTransform* rt : _children)
        if (const LayoutElement* le = rt->layoutParts().element; !le || !le->enabled() || !le->ignoreLayout)
            out.push_back(rt);
    return out;
}

// Falls back in steps: an enabled group wins over an enabled text, and the current rectangle
// serves when there is neither. A LayoutElement then overrides each axis by itself, zero included:
// a text of 80 by 20 with preferredWidth 120 and preferredHeight -1 gives 120 by 20.
Vector2 LayoutGroup::PreferredSizeOf(RectTransform* child) {
    Vector2 s = child->rect().size();
    const RectTransform::LayoutParts& parts = child->layoutParts();
    if (LayoutGroup* g = parts.group; g && g->enabled()) {
        s = g->PreferredSize();
    } else if (Text* t = parts.text; t && t->enabled()) {
        s = {t->preferredWidth(), t->preferredHeight()};
    }
    if (const LayoutElement* le = parts.element; le && le->enabled()) {
        if (le->preferredWidth >= 0.f) s.x = le->preferredWidth;
        if (le->preferredHeight >= 0.f) s.y = le->preferredHeight;
    }
    return s;
}

Vector2 LayoutGroup::FlexibleOf(RectTransform* child) {
    if (const LayoutElement* le = child->layoutParts().element; le && le->enabled())
        return {le->flexibleWidth > 0.f ? le->flexibleWidth : 0.f,
                le->flexibleHeight > 0.f ? le->flexibleHeight : 0.f};
    return {};
}

void LayoutGroup::Put(RectTransform* child, float x, float yFromTop, Vector2 size) const {
    // Anchor at the group's top-left so the place does not depend on the child's old anchors.
    Vector2 corner(0.f, 1.f);
    if (!child->anchorMin().ExactlyEquals(corner) || !child->anchorMax().ExactlyEquals(corner))
        child->SetAnchors(corner, corner);
    // With both anchors on one point the parent's size adds nothing, so sizeDelta is the full
    // size.
    if (!child->sizeDelta().ExactlyEquals(size)) child->SetSizeDelta(size);
    Vector2 pivot = child->pivot();
    // Canvas y grows upwards, hence the minus signs. For x 10, yFromTop 20, size 100 by 40 and a
    // centred pivot, the position is (60, -40).
    Vector2 pos(x + pivot.x * size.x, -yFromTop - (1.f - pivot.y) * size.y);
    if (!child->anchoredPosition().ExactlyEquals(pos)) child->SetAnchoredPosition(pos);
}
