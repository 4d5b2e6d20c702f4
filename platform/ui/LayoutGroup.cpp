#include "platform/ui/LayoutGroup.h"

#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        SceneObject* o = t->gameObject();
        if (!o->IsAlive() || !o->activeInHierarchy()) continue;
        auto* rt = o->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* le = o->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

Vector2 LayoutGroup::PreferredSizeOf(RectTransform* child) {
    Vector2 s = child->rect().size();
    SceneObject* o = child->gameObject();
    if (auto* g = o->GetComponent<LayoutGroup>(); g && g->enabled()) {
        s = g->PreferredSize();
    } else if (auto* t = o->GetComponent<Text>(); t && t->enabled()) {
        s = {t->preferredWidth(), t->preferredHeight()};
    }
    if (auto* le = o->GetComponent<LayoutElement>(); le && le->enabled()) {
        if (le->preferredWidth >= 0.f) s.x = le->preferredWidth;
        if (le->preferredHeight >= 0.f) s.y = le->preferredHeight;
    }
    return s;
}

Vector2 LayoutGroup::FlexibleOf(RectTransform* child) {
    if (auto* le = child->gameObject()->GetComponent<LayoutElement>(); le && le->enabled())
        return {le->flexibleWidth > 0.f ? le->flexibleWidth : 0.f,
                le->flexibleHeight > 0.f ? le->flexibleHeight : 0.f};
    return {};
}

void LayoutGroup::Put(RectTransform* child, float x, float yFromTop, Vector2 size) const {
    // Anchor at the group's top-left so the place does not depend on the child's old anchors.
    Vector2 corner(0.f, 1.f);
    if (!child->anchorMin().ExactlyEquals(corner) || !child->anchorMax().ExactlyEquals(corner))
        child->SetAnchors(corner, corner);
    if (!child->sizeDelta().ExactlyEquals(size)) child->SetSizeDelta(size);
    Vector2 pivot = child->pivot();
    Vector2 pos(x + pivot.x * size.x, -yFromTop - (1.f - pivot.y) * size.y);
    if (!child->anchoredPosition().ExactlyEquals(pos)) child->SetAnchoredPosition(pos);
}
