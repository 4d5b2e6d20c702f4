/*
 * Lays children out in rows of equal cells. ColumnCount settles the columns from the constraint or
 * the inner width; PreferredSize and Arrange both cap that at the child count and round the rows
 * up. Arrange then aligns the block as a whole inside the padding.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

int GridLayoutGroup::ColumnCount() const {
    int n = int(Children().size());
    int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) return count;
    // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
    if (constraint == Constraint::FixedRowCount) return std::max(1, (n + count - 1) / count);
    float inner = RectTransform::Ensure(gameObject())->rect().width - padding.left - padding.right;
    // n cells have n - 1 gaps, so one spacing is added first: an inner width of 320 with cells of
    // 100 and spacing 10 gives 330 / 110 = 3.
    return std::max(1, int(std::floor((inner + spacing.x) / std::max(1e-3f, cellSize.x + spacing.x))));
}

Vector2 GridLayoutGroup::PreferredSize() const {
    int n = int(Children().size());
    int cols = std::min(ColumnCount(), std::max(1, n));
    int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    float w = float(cols) * cellSize.x + float(std::max(0, cols - 1)) * spacing.x;
    float h = float(rows) * cellSize.y + float(std::max(0, rows - 1)) * spacing.y;
    return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

void GridLayoutGroup::Arrange() {
    auto children = Children();
    if (children.empty()) return;
    int cols = std::min(ColumnCount(), int(children.size()));
    int rows = (int(children.size()) + cols - 1) / cols;
    Rect r = RectTransform::Ensure(gameObject())->rect();
    float blockW = float(cols) * cellSize.x + float(cols - 1) * spacing.x;
    float blockH = float(rows) * cellSize.y + float(rows - 1) * spacing.y;
    float innerW = r.width - padding.left - padding.right, innerH = r.height - padding.top - padding.bottom;
    // The alignment counts row by row in threes: 5 gives column 2 and row 1, so right and middle.
    const int col = int(childAlignment) % 3, row = int(childAlignment) / 3;
    // A block larger than the room starts at the padding instead of moving out past it.
    float x0 = padding.left + std::max(0.f, innerW - blockW) * col * 0.5f;
    float y0 = padding.top + std::max(0.f, innerH - blockH) * row * 0.5f;
    for (size_t i = 0; i < children.size(); ++i) {
        int c = int(i) % cols, rr = int(i) / cols;
        Put(children[i], x0 + float(c) * (cellSize.x + spacing.x), y0 + float(rr) * (cellSize.y + spacing.y),
            cellSize);
    }
}
