/*
 * Holds the settings that decide how many columns a grid has; Arrange and PreferredSize both take
 * that number from ColumnCount.
 */
#pragma once
#include "core/types/Vector2.h"
#include "platform/ui/LayoutGroup.h"

// Children in equal cells, filling rows from the top-left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100.f, 100.f};
    Vector2 spacing{0.f, 0.f};
    Constraint constraint = Constraint::Flexible;
    // Has no effect in Flexible mode; values below 1 count as 1.
    int constraintCount = 2;

    int ColumnCount() const;
    Vector2 PreferredSize() const override;
    void Arrange() override;
};
