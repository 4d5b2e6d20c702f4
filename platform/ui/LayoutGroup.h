#pragma once
#include <vector>

#include "core/types/Vector2.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

class RectTransform;

// Padding of a layout group, canvas units.
struct RectOffset {
    float left = 0.f;
    float right = 0.f;
    float top = 0.f;
    float bottom = 0.f;
};

// Places the active children of its element (rows, columns, grids). The canvas runs every group
// before it draws and before ray casts, so children added at run time (list rows, gallery
// slots) fall into place by themselves.
class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The children it lays out, in order.
    std::vector<RectTransform*> Children() const;
    // The size the content needs (padding included), canvas units.
    virtual Vector2 PreferredSize() const = 0;
    // Positions (and maybe sizes) the children inside the current rectangle.
    virtual void Arrange() = 0;

    // Sizes of a child as groups see it: its LayoutElement's, a text's preferred size, or its
    // current rectangle.
    static Vector2 PreferredSizeOf(RectTransform* child);
    static Vector2 FlexibleOf(RectTransform* child);

protected:
    // Puts a child's rectangle at (x, y) from the group's top-left corner, with that size.
    void Put(RectTransform* child, float x, float yFromTop, Vector2 size) const;

private:
    // The active children with a rectangle, found again when the tree changes.
    mutable std::vector<RectTransform*> _children;
    mutable uint64_t _childrenTree = ~uint64_t(0);
};
