/*
 * Checks where the vertical, horizontal and grid layout groups put their children, in numbers
 * worked out from padding, spacing and cell size. Each test puts a group on a parent, adds
 * children, steps a frame and measures, then changes the group or its children and steps again,
 * because the new places are read after a layout frame.
 */
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/platform/ui/UiTestFixture.h"

class LayoutGroupTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = PixelCanvas();
    }
    // Top-left corner of a child relative to its parent's top-left corner, y down.
    static Vector2 TopLeftIn(RectTransform* child) {
        // Corner 1 is the top-left one. The result is in world units, which equal layout units
        // here because the canvas has a scale of 1.
        auto c = child->GetWorldCorners()[1];
        auto p = child->parentRect()->GetWorldCorners()[1];
        return {c.x - p.x, p.y - c.y};
    }
    Canvas* canvas = nullptr;
};

TEST_F(LayoutGroupTest, ColumnOfRowsGrowsItsContentAndSkipsHiddenOrIgnoredRows) {
    RectTransform* content = UiFactory::CreateRect("Content", canvas->transform(), {300.f, 10.f});
    auto* column = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->padding = {10.f, 10.f, 20.f, 5.f};
    column->spacing = 8.f;
    column->childControlWidth = true;
    column->childForceExpandWidth = true;
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 4; ++i)
        rows.push_back(UiFactory::CreateRect("Row", content->transform(), {120.f, 50.f}));
    rows[2]->gameObject()->SetActive(false);
    UiFactory::CreateRect("Badge", content->transform(), {30.f, 30.f})
        ->gameObject()
        ->AddComponent<LayoutElement>()
        ->ignoreLayout = true;
    Step();
    // Three visible rows and two gaps between paddings of 20 and 5 make 191: the hidden row and
    // the ignored badge add neither height nor spacing.
    EXPECT_NEAR(content->rect().height, 20.f + 3 * 50.f + 2 * 8.f + 5.f, 1e-3f);
    // Each visible row starts 50 + 8 = 58 below the one before. The 0 only fills the hidden row's
    // slot and is not read.
    const float ys[] = {20.f, 78.f, 0.f, 136.f};
    for (int i : {0, 1, 3}) {
        EXPECT_TRUE(TopLeftIn(rows[size_t(i)]) == Vector2(10.f, ys[i])) << i;
        EXPECT_NEAR(rows[size_t(i)]->rect().width, 280.f, 1e-3f);
    }
    // A row added at run time falls into place on the next frame.
    RectTransform* late = UiFactory::CreateRect("Late", content->transform(), {120.f, 50.f});
    Step();
    EXPECT_TRUE(TopLeftIn(late) == Vector2(10.f, 194.f));
    EXPECT_NEAR(content->rect().height, 20.f + 4 * 50.f + 3 * 8.f + 5.f, 1e-3f);
}

TEST_F(LayoutGroupTest, RowSharesSpareRoomAndAlignsAcross) {
    RectTransform* bar = UiFactory::CreateRect("Bar", canvas->transform(), {400.f, 100.f});
    auto* row = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 10.f;
    row->childAlignment = TextAnchor::MiddleCenter;
    RectTransform* a = UiFactory::CreateRect("A", bar->transform(), {100.f, 40.f});
    RectTransform* b = UiFactory::CreateRect("B", bar->transform(), {50.f, 60.f});
    Step();
    // 160 wide in all, centred: 120 spare, 60 on each side.
    EXPECT_TRUE(TopLeftIn(a) == Vector2(120.f, 30.f));
    // A starts at (400 - 160) / 2 = 120, so B starts at 120 + 100 + 10 = 230; across the bar, B's
    // height leaves (100 - 60) / 2 = 20 above it.
    EXPECT_TRUE(TopLeftIn(b) == Vector2(230.f, 20.f));
    row->childControlWidth = true;
    b->gameObject()->AddComponent<LayoutElement>()->flexibleWidth = 1.f;
    Step();
    // The one flexible child takes the whole spare width, 400 - 160 = 240, on top of its own 50.
    // Nothing is left to centre, so A moves to the left edge.
    EXPECT_NEAR(b->rect().width, 50.f + 240.f, 1e-3f);
    EXPECT_TRUE(TopLeftIn(a) == Vector2(0.f, 30.f));
}

TEST_F(LayoutGroupTest, GridFillsRowsOfEqualCells) {
    RectTransform* gallery = UiFactory::CreateRect("Gallery", canvas->transform(), {340.f, 400.f});
    auto* grid = gallery->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100.f, 120.f};
    grid->spacing = {20.f, 10.f};
    std::vector<RectTransform*> slots;
    for (int i = 0; i < 5; ++i)
        slots.push_back(UiFactory::CreateRect("Slot", gallery->transform(), {1.f, 1.f}));
    Step();
    EXPECT_EQ(grid->ColumnCount(), 3);  // 3 * 100 + 2 * 20 = 340
    EXPECT_TRUE(TopLeftIn(slots[2]) == Vector2(240.f, 0.f));
    // Index 4 is column 1 of row 1, counting from zero: x = 100 + 20 and y = 120 + 10.
    EXPECT_TRUE(TopLeftIn(slots[4]) == Vector2(120.f, 130.f));
    EXPECT_TRUE(slots[4]->rect().size() == Vector2(100.f, 120.f));
    EXPECT_TRUE(grid->PreferredSize() == Vector2(340.f, 250.f));
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    Step();
    // With two columns index 4 opens the third row, 2 * (120 + 10) = 260 down.
    EXPECT_TRUE(TopLeftIn(slots[4]) == Vector2(0.f, 260.f));
}
