#pragma once
#include "platform/ui/LayoutGroup.h"

// A row or a column of children with spacing between them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.f;
    // The group sets the children's sizes along each axis (to their preferred size, or the
    // group's full size across the line with childForceExpand).
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    Vector2 PreferredSize() const override;
    void Arrange() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    bool _vertical;
};
