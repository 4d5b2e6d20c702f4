/*
 * Counts a canvas's layout passes to check that quiet frames add none and that each listed change
 * adds at least one. One table drives the second test: for each case the tree is rebuilt, one
 * thing is changed, a frame is stepped, and the outcome is compared with worked-out numbers and
 * with a full sync. The table's lambdas read the fixture's members when they are called, so they
 * see the tree the latest SetUp built.
 */
#include <functional>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/platform/ui/UiTestFixture.h"

// Canvases lay out only what changed: a still tree costs no layout pass, and every kind of
// change still reaches the rectangles that depend on it.
class LayoutChangesTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = PixelCanvas();
        panel = UiFactory::CreateRect("Panel", canvas->transform(), {400.f, 300.f});
        title = UiFactory::CreateRect("Title", panel->transform(), {200.f, 40.f});
        title->Place({0.5f, 1.f}, {0.f, -10.f}, {200.f, 40.f}, {0.5f, 1.f});
        list = UiFactory::CreateRect("List", canvas->transform(), {300.f, 10.f});
        list->Place({0.f, 1.f}, {20.f, -20.f}, {300.f, 10.f}, {0.f, 1.f});
        auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
        group->spacing = 10.f;
        group->childControlHeight = true;
        list->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
            ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 3; ++i) {
            rows[i] = UiFactory::CreateRect("Row" + std::to_string(i), list->transform(), {300.f, 40.f});
            rows[i]->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 40.f;
        }
        // The tree must be settled here: the tests read layoutPasses() straight after SetUp and
        // would otherwise count leftover set-up work as their own.
        Step(2);
    }
    float TitleY() { return title->transform()->localPosition().y; }
    // What the incremental pass left is what laying out the whole tree from scratch gives.
    void ExpectSameAsFullLayout(const char* what) {
        // The snapshot comes first because SyncTree can write the very positions being compared.
        // Local x and y must match without tolerance; sizes are not compared.
        std::vector<RectTransform*> all = canvas->gameObject()->GetComponentsInChildren<RectTransform>(true);
        std::vector<Vector3> before;
        for (RectTransform* r : all) before.push_back(r->transform()->localPosition());
        RectTransform::Ensure(canvas->gameObject())->SyncTree();
        for (size_t i = 0; i < all.size(); ++i) {
            Vector3 now = all[i]->transform()->localPosition();
            EXPECT_TRUE(now.x == before[i].x && now.y == before[i].y)
                << what << ": " << all[i]->gameObject()->name;
        }
    }
    // Turns the pivot's place into the top edge: a 40-high row with its pivot at 0.5 and an
    // anchored y of -100 has its top at -100 + 40 * 0.5 = -80.
    float RowTop(int i) {
        return rows[i]->anchoredPosition().y + rows[i]->size().y * (1.f - rows[i]->pivot().y);
    }

    Canvas* canvas = nullptr;
    RectTransform *panel = nullptr, *title = nullptr, *list = nullptr;
    RectTransform* rows[3] = {};
};

TEST_F(LayoutChangesTest, AStillCanvasDoesNoLayoutWork) {
    // Rules out a counter stuck at zero, which would pass the equality checks below.
    ASSERT_GT(canvas->layoutPasses(), 0);
    int before = canvas->layoutPasses();
    Step(30);
    EXPECT_EQ(canvas->layoutPasses(), before);
    // Writing the values it already has is no change either.
    panel->SetSizeDelta(panel->sizeDelta());
    title->SetAnchoredPosition(title->anchoredPosition());
    Step(5);
    EXPECT_EQ(canvas->layoutPasses(), before);
}

TEST_F(LayoutChangesTest, EveryKindOfChangeIsLaidOutAgain) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> laidOut;
    };
    // Three 40-high rows and two gaps of 10 start the list at 140. Growing a row by 30 gives 170,
    // losing a row with its gap gives 90, and a fourth 40-high child gives 190, the title included
    // although it has no LayoutElement. A 1000-high screen puts the list's corner at 500 - 20 =
    // 480.
    const Case cases[] = {
        {"parent resized",
         [&] {
             panel->SetSizeDelta({400.f, 106.f});
         },
         [&] { return TitleY() == 43.f; }},
        {"moved through its transform",
         [&] {
             title->transform()->SetLocalPosition({5.f, 100.f, 0.f});
         },
         [&] {
             // The anchor is the panel's top edge, 150 above its centre, so a local y of 100 reads
             // as 100 - 150 = -50.
             return title->anchoredPosition().ExactlyEquals({5.f, -50.f});
         }},
        {"a row grew", [&] { rows[0]->GetComponent<LayoutElement>()->preferredHeight = 70.f; },
         [&] { return RowTop(1) == -80.f && list->size().y == 170.f; }},
        {"a row hidden", [&] { rows[1]->gameObject()->SetActive(false); },
         [&] { return RowTop(2) == -50.f && list->size().y == 90.f; }},
        {"a row left out", [&] { rows[1]->GetComponent<LayoutElement>()->ignoreLayout = true; },
         [&] { return RowTop(2) == -50.f && list->size().y == 90.f; }},
        {"a row added",
         [&] {
             RectTransform* extra = UiFactory::CreateRect("Row3", list->transform(), {300.f, 40.f});
             extra->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 40.f;
         },
         [&] { return list->size().y == 190.f; }},
        {"re-parented", [&] { title->transform()->SetParent(list->transform(), false); },
         [&] { return list->size().y == 190.f; }},
        {"the screen", [&] { Screen::SetSize(720, 1000); },
         [&] { return list->transform()->localPosition().y == 480.f; }},
    };
    for (const Case& c : cases) {
        SetUp();
        int before = canvas->layoutPasses();
        c.change();
        Step();
        EXPECT_TRUE(c.laidOut()) << c.what;
        EXPECT_GT(canvas->layoutPasses(), before) << c.what;
        ExpectSameAsFullLayout(c.what);
        // Read after the full sync, so a pass made by that comparison cannot be mistaken for a
        // tree that fails to settle.
        int after = canvas->layoutPasses();
        Step(3);
        EXPECT_EQ(canvas->layoutPasses(), after) << c.what << ": settles";
        Screen::SetSize(720, 1280);
        Engine::Reset();
    }
}
