/*
 * Lays children out in one line, as a row or a column. The same code serves both: `along` is the
 * index of the line's axis, `across` the other one, and At picks x or y by it. PreferredSize
 * reports the room the children want. Arrange first settles the sizes, then shares out spare room,
 * and last walks a cursor down the line to place the children.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace {
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    const int along = _vertical ? 1 : 0, across = 1 - along;
    auto children = Children();
    Vector2 total;
    for (RectTransform* c : children) {
        Vector2 p = PreferredSizeOf(c);
        At(total, along) += At(p, along);
        At(total, across) = std::max(At(total, across), At(p, across));
    }
    // The empty test matters: size() - 1 is unsigned and would wrap to a huge number of gaps.
    if (!children.empty()) At(total, along) += spacing * float(children.size() - 1);
    return {total.x + padding.left + padding.right, total.y + padding.top + padding.bottom};
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    auto children = Children();
    if (children.empty()) return;
    // Turns the local list round, so positions change but not the children's order in the scene.
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    const int along = _vertical ? 1 : 0, across = 1 - along;
    Rect r = RectTransform::Ensure(gameObject())->rect();
    Vector2 inner(r.width - padding.left - padding.right, r.height - padding.top - padding.bottom);
    const bool controlAlong = along == 0 ? childControlWidth : childControlHeight;
    const bool controlAcross = across == 0 ? childControlWidth : childControlHeight;
    const bool expandAlong = along == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandAcross = across == 0 ? childForceExpandWidth : childForceExpandHeight;

    std::vector<Vector2> sizes;
    float used = 0.f, flexTotal = 0.f;
    for (RectTransform* c : children) {
        Vector2 s = controlAlong || controlAcross ? PreferredSizeOf(c) : c->rect().size();
        Vector2 current = c->rect().size();
        // An axis the group does not control keeps the child's current size.
        if (!controlAlong) At(s, along) = At(current, along);
        if (!controlAcross)
            At(s, across) = At(current, across);
        else if (expandAcross)
            At(s, across) = At(inner, across);
        sizes.push_back(s);
        used += At(s, along);
        flexTotal += At(FlexibleOf(c), along);
    }
    used += spacing * float(children.size() - 1);
    // Negative when the children overflow; they are not shrunk, and the line then starts at the
    // padding.
    float spare = At(inner, along) - used;
    // Spare room goes to flexible children, else to everyone when forced to expand.
    if (spare > 0.f && controlAlong) {
        // Spare room of 90 with flexible weights 1 and 2 adds 30 and 60.
        if (flexTotal > 0.f) {
            for (size_t i = 0; i < children.size(); ++i)
                At(sizes[i], along) += spare * At(FlexibleOf(children[i]), along) / flexTotal;
            // Used up, so the alignment below has nothing left to shift the line by.
            spare = 0.f;
        } else if (expandAlong) {
            for (Vector2& s : sizes) At(s, along) += spare / float(children.size());
            spare = 0.f;
        }
    }
    const int col = int(childAlignment) % 3, row = int(childAlignment) / 3;
    const float alignAlong = (along == 0 ? col : row) * 0.5f;
    const float alignAcross = (across == 0 ? col : row) * 0.5f;
    float cursor = std::max(0.f, spare) * alignAlong;
    for (size_t i = 0; i < children.size(); ++i) {
        Vector2 s = sizes[i];
        // May be negative: a centred child 20 too large across sticks out by 10 on both sides.
        float acrossOffset = (At(inner, across) - At(s, across)) * alignAcross;
        float x = padding.left + (along == 0 ? cursor : acrossOffset);
        float y = padding.top + (along == 1 ? cursor : acrossOffset);
        Put(children[i], x, y, s);
        cursor += At(s, along) + spacing;
    }
}
