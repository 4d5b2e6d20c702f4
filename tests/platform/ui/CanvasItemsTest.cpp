/*
 * Checks that the item lists a canvas caches match those of a fresh walk of its tree. SetUp builds
 * a panel with a group, a clipped viewport and a mask, and beside it a nested canvas. Tests change
 * something, then compare the items, the objects hit at a grid of points and the vertices drawn.
 * Hits and frames are turned into strings, which makes them simple to keep and compare. A gather
 * counter shows when a list was rebuilt, so a still canvas can be seen not to gather again.
 */
#include <functional>
#include <string>

#include "platform/render/RenderService.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Shadow.h"
#include "tests/platform/ui/UiTestFixture.h"

// A canvas finds what it draws and what the pointer hits once per change of its tree; whatever
// changes, the result is the one a walk of the whole tree gives.
class CanvasItemsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = PixelCanvas();
        Transform* root = canvas->transform();
        panel = Box("Panel", root, {0.f, 100.f}, {600.f, 700.f});
        group = panel->gameObject()->AddComponent<CanvasGroup>();
        group->alpha = 0.8f;
        back = Box("Back", panel->transform(), {-150.f, 200.f}, {200.f, 200.f});
        back->gameObject()->AddComponent<Shadow>();
        viewport = UiFactory::CreateRect("Viewport", panel->transform(), {400.f, 200.f});
        viewport->Place({0.5f, 0.5f}, {0.f, -100.f}, {400.f, 200.f});
        viewport->gameObject()->AddComponent<RectMask2D>();
        // The rows are 180 wide but 150 apart, so neighbours overlap by 30 and sibling order shows
        // in the hits. Row0 spans -290 to -110 from the centre of a viewport that reaches only to
        // -200, so it is cut on the left.
        for (int i = 0; i < 3; ++i)
            rows[i] = Box("Row" + std::to_string(i), viewport->transform(), {-200.f + 150.f * float(i), 0.f},
                          {180.f, 120.f});
        masker = Box("Masker", panel->transform(), {150.f, 200.f}, {200.f, 200.f});
        mask = masker->gameObject()->AddComponent<Mask>();
        mask->showMaskGraphic = false;
        // Shifted by 60 each way, it sticks out of the masker by that much, so the mask has
        // something to cut.
        inside = Box("Inside", masker->transform(), {60.f, 60.f}, {200.f, 200.f});
        // A nested canvas (a drop-down's list) under a group of its own.
        SceneObject* holder = Engine::CreateObject("Holder", root);
        RectTransform::Ensure(holder)->Place({0.5f, 0.5f}, {0.f, -400.f}, {500.f, 200.f});
        outer = holder->AddComponent<CanvasGroup>();
        outer->alpha = 0.5f;
        SceneObject* list = Engine::CreateObject("List", holder->transform());
        RectTransform::Ensure(list)->Place({0.5f, 0.5f}, {0.f, 0.f}, {500.f, 200.f});
        nested = list->AddComponent<Canvas>();
        nested->overrideSorting = true;
        nested->sortingOrder = 3;
        option = Box("Option", list->transform(), {0.f, 0.f}, {400.f, 100.f});
        top = Box("Top", root, {100.f, 0.f}, {300.f, 300.f});
        Step(2);
    }

    // pos is measured from the parent's centre. The images are made ray cast targets so that the
    // hit lists see them.
    Image* Box(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
        Image* i = UiFactory::CreateImage(name, parent, size, Color(0.3f, 0.6f, 0.9f, 1.f));
        i->rectTransform()->Place({0.5f, 0.5f}, pos, size);
        i->raycastTarget = true;
        return i;
    }

    static std::string Describe(const std::vector<Canvas::Item>& items) {
        std::string s;
        for (const Canvas::Item& i : items)
            s += i.graphic->gameObject()->name + "(" + std::to_string(i.alpha) +
                 (i.blocksRaycasts ? "" : " x") + (i.visible ? "" : " hidden") + (i.clipped ? " clip" : "") +
                 ") ";
        return s;
    }
    static bool Same(const Canvas::Item& a, const Canvas::Item& b) {
        // The clip rectangle is compared only when both items are clipped; without the flag a
        // difference in it doesn't count.
        return a.graphic == b.graphic && a.alpha == b.alpha && a.blocksRaycasts == b.blocksRaycasts &&
               a.clipped == b.clipped && (!a.clipped || a.clip == b.clip) && a.depth == b.depth &&
               a.visible == b.visible;
    }
    // Each canvas's items against the walk, then the hits and the drawn frame against those of
    // a tree gathered afresh.
    void ExpectSameAsFreshWalk(const std::string& what) {
        SCOPED_TRACE(what);
        for (Canvas* c : {canvas, nested}) {
            std::vector<Canvas::Item> cached, walked;
            c->CollectItems(cached);
            c->WalkItems(walked);
            bool same = cached.size() == walked.size();
            // The size test above guards the indexing: with lists of unequal length the loop isn't
            // entered.
            for (size_t i = 0; same && i < cached.size(); ++i) same = Same(cached[i], walked[i]);
            EXPECT_TRUE(same) << c->gameObject()->name << "\n cached: " << Describe(cached)
                              << "\n walked: " << Describe(walked);
        }
        // Hits and frame must be taken before TreeChanged(), while the cached lists are in use;
        // afterwards both sides would come from a fresh gather and agree regardless.
        std::string hits = Hits(), frame = Frame();
        canvas->transform()->TreeChanged();
        EXPECT_EQ(Hits(), hits);
        EXPECT_EQ(Frame(), frame);
    }
    // The objects hit, top first, at points over every element.
    static std::string Hits() {
        // The grid is 22 rows of 16 points. A bar closes the hits of each point, empty or not, so
        // the same object hit at another point gives a different string.
        std::string s;
        for (float y = 100.f; y < 1200.f; y += 50.f)
            for (float x = 60.f; x < 700.f; x += 40.f) {
                for (const RaycastResult& r : EventSystem::current().RaycastAll({x, y}))
                    s += r.gameObject.get()->name + "@" + std::to_string(r.depth) + " ";
                s += "|";
            }
        return s;
    }
    // A text copy of the draw list, so an earlier frame can still be compared after the next
    // BuildFrame has run. Vertices are looked up from firstVertex, since the commands share one
    // vertex list.
    static std::string Frame() {
        const DrawList& list = Engine::Service<RenderService>().BuildFrame(720, 1280);
        std::string s;
        for (const DrawCommand& c : list.commands()) {
            s += std::to_string(int(c.kind)) + ":" + std::to_string(c.vertexCount) + ":" +
                 (c.clipped ? std::to_string(c.clip.x) + "," + std::to_string(c.clip.width) : "-") + " ";
            for (uint32_t i = 0; i < c.vertexCount; ++i) {
                const DrawVertex& v = list.vertices()[c.firstVertex + i];
                s += std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.color.a) + ";";
            }
        }
        return s;
    }

    Canvas *canvas = nullptr, *nested = nullptr;
    Image *panel = nullptr, *back = nullptr, *masker = nullptr, *inside = nullptr, *option = nullptr,
          *top = nullptr;
    Image* rows[3] = {};
    RectTransform* viewport = nullptr;
    CanvasGroup *group = nullptr, *outer = nullptr;
    Mask* mask = nullptr;
};

TEST_F(CanvasItemsTest, AStillCanvasIsGatheredOnceWhileDrawnAndPointedAt) {
    // Draws and hit tests once to fill the caches, so that the counts taken below already include
    // the first gather.
    Engine::Service<RenderService>().BuildFrame(720, 1280);
    Hits();
    int gathers = canvas->itemGathers(), nestedGathers = nested->itemGathers();
    ASSERT_GT(gathers, 0);
    ASSERT_GT(nestedGathers, 0);
    // The pointer is held down and then moved step by step, so a press and a drag are covered as
    // well as drawing.
    MouseDown({360.f, 640.f});
    for (int i = 0; i < 30; ++i) {
        Step();
        MouseTo({360.f + float(i), 640.f});
        Engine::Service<RenderService>().BuildFrame(720, 1280);
    }
    EXPECT_EQ(canvas->itemGathers(), gathers);
    EXPECT_EQ(nested->itemGathers(), nestedGathers);
    // Values without a change of shape are read as they are, without gathering again.
    group->alpha = 0.4f;
    mask->showMaskGraphic = true;
    viewport->SetAnchoredPosition({30.f, -90.f});
    Step();
    EXPECT_EQ(canvas->itemGathers(), gathers);
    ExpectSameAsFreshWalk("still");
}

TEST_F(CanvasItemsTest, EveryKindOfChangeGivesWhatAFreshWalkGives) {
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    Image* added = nullptr;
    // The changes pile up on one tree and their order counts: added is null until the first entry
    // runs, and the re-parenting uses it; what one entry hides or disables, a later one may bring
    // back.
    const Change changes[] = {
        {"an image added",
         [&] {
             added = Box("Added", rows[1]->transform(), {0.f, 0.f}, {50.f, 50.f});
         }},
        {"an image removed", [&] { Engine::Destroy(back->gameObject()); }},
        {"siblings reordered", [&] { rows[2]->transform()->SetAsFirstSibling(); }},
        {"re-parented", [&] { added->transform()->SetParent(top->transform(), false); }},
        {"a subtree hidden", [&] { viewport->gameObject()->SetActive(false); }},
        {"and shown again", [&] { viewport->gameObject()->SetActive(true); }},
        {"a graphic disabled", [&] { rows[0]->SetEnabled(false); }},
        {"and enabled again", [&] { rows[0]->SetEnabled(true); }},
        {"not a ray cast target", [&] { top->raycastTarget = false; }},
        {"a ray cast target again", [&] { top->raycastTarget = true; }},
        {"a group lets rays through", [&] { group->blocksRaycasts = false; }},
        {"a group ignores its parents",
         [&] {
             // Undoes the entry before, so that rays are blocked again.
             group->blocksRaycasts = true;
             panel->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         }},
        {"the group above the nested canvas faded", [&] { outer->alpha = 0.25f; }},
        {"the group above the nested canvas disabled", [&] { outer->SetEnabled(false); }},
        {"the mask shows its graphic", [&] { mask->showMaskGraphic = true; }},
        {"the mask disabled", [&] { mask->SetEnabled(false); }},
        {"the viewport moved",
         [&] {
             viewport->SetAnchoredPosition({40.f, -60.f});
         }},
        {"a clip added to the panel", [&] { panel->gameObject()->AddComponent<RectMask2D>(); }},
        {"the nested canvas disabled", [&] { nested->SetEnabled(false); }},
        {"and enabled again", [&] { nested->SetEnabled(true); }},
    };
    // Compared once before any change, so that a later failure points at a change and not at the
    // set-up.
    ExpectSameAsFreshWalk("as built");
    for (const Change& c : changes) {
        c.apply();
        // Destroy() takes effect at the end of a frame, so the step must come before the
        // comparison.
        Step();
        ExpectSameAsFreshWalk(c.what);
    }
}

// The cached items still change what is hit the way the elements say.
TEST_F(CanvasItemsTest, HitsFollowTargetsGroupsAndClipsWithoutAChangeOfShape) {
    EventSystem& es = EventSystem::current();
    auto first = [&](Vector2 p) {
        auto hits = es.RaycastAll(p);
        return hits.empty() ? std::string("-") : hits.front().gameObject.get()->name;
    };
    // (460, 770) is on Top, over the panel; (300, 640) on the middle row, inside the viewport.
    EXPECT_EQ(first({460.f, 770.f}), "Top");
    // No step comes between change and check here: the flag must count from the very next ray
    // cast.
    top->raycastTarget = false;
    EXPECT_EQ(first({460.f, 770.f}), "Panel");
    // Panel sits under this group and Top is still no target, so nothing is left to hit.
    group->blocksRaycasts = false;
    EXPECT_EQ(first({460.f, 770.f}), "-");
    group->blocksRaycasts = true;
    EXPECT_EQ(first({300.f, 640.f}), "Row1");
    // Moved below the viewport, the row is clipped away where it now is.
    rows[1]->rectTransform()->SetAnchoredPosition({-50.f, -200.f});
    Step();
    // The row is now centred at y = 640 - 200 = 440, while the viewport spans 540 to 740, so the
    // clip hides it. Panel reaches down to 390 and Top starts at x = 310, so the point is over
    // Panel alone.
    EXPECT_EQ(first({300.f, 440.f}), "Panel");
    rows[1]->rectTransform()->SetAnchoredPosition({-50.f, 0.f});
    Step();
    EXPECT_EQ(first({300.f, 640.f}), "Row1");
}
