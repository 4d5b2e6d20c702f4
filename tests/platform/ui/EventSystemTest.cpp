/*
 * Drives simulated mouse and touch input through small UI scenes and checks who receives the
 * resulting events, clicks, scrolls and raycast hits. Input goes in through the fixture, a Step
 * runs a frame that delivers it, and the expectations then read a Recorder's log, a click counter
 * or the scroll state. Positions are screen pixels with the canvas centre at (360, 640), while
 * boxes are placed by offsets from their parent's centre. Raycast checks ask the EventSystem
 * directly and mostly need no frame in between.
 */
#include <string>
#include <vector>

#include "platform/input/EventHandlers.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {
// Writes down every pointer event it receives, in order.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    // One word per event, in arrival order, so a whole gesture can be compared as a single string.
    std::vector<std::string> log;
    // Grows in step with the "drag" entries, but clearing the log does not clear it.
    std::vector<Vector2> dragPositions;
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    void OnInitializePotentialDrag(PointerEventData&) override { log.push_back("init"); }
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData& e) override {
        log.push_back("drag");
        dragPositions.push_back(e.position);
    }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
    void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
};

// The separator goes in only once something has been written, so {"enter", "down"} gives "enter
// down" and an empty list gives "".
std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}
}  // namespace

class EventSystemTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = PixelCanvas();
    }
    // A null parent means the canvas. The position is an offset from the parent's centre: (50, 0)
    // on the canvas puts the box's centre at screen (410, 640).
    Image* Box(const std::string& name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
        Image* img =
            UiFactory::CreateImage(name, parent ? parent : canvas->transform(), size, Color::white());
        img->rectTransform()->SetAnchoredPosition(pos);
        return img;
    }
    // These three pass the touch on without running a frame, so a test can put several fingers
    // into one frame but must call Step() itself.
    void TouchDown(int64_t id, Vector2 p) { input().TouchDown(id, p); }
    void TouchMove(int64_t id, Vector2 p) { input().TouchMove(id, p); }
    void TouchUp(int64_t id, Vector2 p) { input().TouchUp(id, p); }
    Canvas* canvas = nullptr;
};

TEST_F(EventSystemTest, NonInteractableButtonIgnoresClicks) {
    Button* b = UiFactory::CreateButton("Play", canvas->transform(), "Play", {300.f, 100.f}, Color::red(),
                                        Color::black());
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    // The button was given no position, so it sits at the canvas centre, and this point hits it.
    const Vector2 at{360.f, 640.f};
    Click(at);
    EXPECT_EQ(clicks, 1);

    b->interactable = false;
    Click(at);
    // Press() goes round the pointer, so the disabled state has to hold for presses made from code
    // as well.
    b->Press();
    EXPECT_EQ(clicks, 1);
    Step();
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Disabled);

    // A canvas group above switches it off too; turning both back on restores it.
    b->interactable = true;
    // The group sits on the canvas object, an ancestor of the button, so its flag has to reach the
    // button through the hierarchy.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Click(at);
    EXPECT_EQ(clicks, 1);
    group->interactable = true;
    Click(at);
    EXPECT_EQ(clicks, 2);

    // A finger works like the mouse.
    TouchDown(77, at);
    Step();
    TouchUp(77, at);
    Step();
    EXPECT_EQ(clicks, 3);
}

TEST_F(EventSystemTest, PressMoveAndReleaseMakeTheDragSequence) {
    auto* rec = Box("Target", {0.f, 0.f}, {400.f, 400.f})->gameObject()->AddComponent<Recorder>();
    const Vector2 start{360.f, 640.f};
    TouchDown(5, start);
    Step();
    // "init" comes with the press itself, before it is known whether a drag will follow; "begin"
    // waits for the threshold.
    EXPECT_EQ(Join(rec->log), "enter down init");
    // Below the drag threshold nothing starts.
    TouchMove(5, start + Vector2(4.f, 0.f));
    Step();
    EXPECT_EQ(Join(rec->log), "enter down init");
    // Crossing the threshold yields "begin" and the first "drag" in the same frame; the next move
    // adds the second "drag".
    TouchMove(5, start + Vector2(30.f, 0.f));
    Step();
    TouchMove(5, start + Vector2(60.f, 10.f));
    Step();
    Step();  // no movement: no drag event
    // Released where the last move ended, so no further drag is due. Once a drag has begun, the
    // release gives "up end" and no "click".
    TouchUp(5, start + Vector2(60.f, 10.f));
    Step();
    EXPECT_EQ(Join(rec->log), "enter down init begin drag drag up end exit");
    ASSERT_EQ(rec->dragPositions.size(), 2u);
    EXPECT_TRUE(rec->dragPositions[1] == start + Vector2(60.f, 10.f));

    // A tap without movement is a click, not a drag.
    rec->log.clear();
    // Lifting the first finger sent "exit", so the new touch has to enter the target again.
    TouchDown(6, start);
    Step();
    TouchUp(6, start);
    Step();
    EXPECT_EQ(Join(rec->log), "enter down init up click exit");
}

TEST_F(EventSystemTest, DragFromAButtonInAScrollViewScrollsInsteadOfClicking) {
    ScrollRect* scroll = UiFactory::CreateScrollView("List", canvas->transform(), {400.f, 300.f});
    // Content 1000 tall in a view 300 tall leaves ample room, so the drag of 100 below is not
    // stopped by an end of the range.
    scroll->content->SetSizeDelta({0.f, 1000.f});
    Button* row = UiFactory::CreateButton("Row", scroll->content->transform(), "Row", {300.f, 80.f},
                                          Color::white(), Color::gray());
    row->GetComponent<RectTransform>()->Place({0.5f, 1.f}, {0.f, -60.f}, {300.f, 80.f});
    int clicks = 0;
    row->onClick.AddListener([&] { ++clicks; });
    Step();
    // Adding half of the 300 x 80 size to the first corner gives the middle of the row, so the
    // press lands on the button and not on bare content.
    Vector2 p = row->GetComponent<RectTransform>()->GetWorldCorners()[0];
    p += Vector2(150.f, 40.f);
    MouseDown(p);
    Step();
    // Five moves of 20 add up to 100 upwards, one per frame, which also gives the scroll view a
    // speed to keep at release.
    for (int i = 1; i <= 5; ++i) {
        MouseTo(p + Vector2(0.f, 20.f * float(i)));
        Step();
    }
    // The content followed the pointer from where it went down.
    EXPECT_NEAR(scroll->content->anchoredPosition().y, 100.f, 1e-3f);
    MouseUp(p + Vector2(0.f, 100.f));
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(scroll->velocity().y, 0.f);  // released moving: it glides on
    // Enough frames for the glide to die out. The position must then lie strictly between 0 and 1,
    // so it was friction and not an end of the content that stopped it.
    Step(360);
    EXPECT_NEAR(scroll->velocity().y, 0.f, 1e-3f);
    EXPECT_GT(scroll->verticalNormalizedPosition(), 0.f);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1.f);
}

TEST_F(EventSystemTest, RaycastsFindTheTopmostTargetFirst) {
    Image* back = Box("Back", {0.f, 0.f}, {400.f, 400.f});
    Image* front = Box("Front", {50.f, 0.f}, {200.f, 200.f});
    Image* ghost = Box("Ghost", {0.f, 0.f}, {100.f, 100.f});
    // Ghost is the newest box and covers the tested point, yet it must be missing from the hits.
    ghost->raycastTarget = false;
    Step();
    EventSystem& es = EventSystem::current();
    auto hits = es.RaycastAll({360.f, 640.f});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.get(), front->gameObject());
    EXPECT_EQ(hits[1].gameObject.get(), back->gameObject());
    EXPECT_EQ(hits[1].index, 1);
    // x = 210 lies inside Back (160 to 560) but left of Front (310 to 510).
    EXPECT_EQ(es.RaycastAll({360.f - 150.f, 640.f}).front().gameObject.get(), back->gameObject());
    EXPECT_TRUE(es.RaycastAll({10.f, 10.f}).empty());
    // Edges count as inside.
    EXPECT_EQ(es.RaycastAll({360.f - 200.f, 640.f}).size(), 1u);

    // A canvas with a higher sorting order is on top, whatever the order of creation.
    Canvas* over = PixelCanvas(5);
    Image* popup = UiFactory::CreateImage("Popup", over->transform(), {50.f, 50.f}, Color::white());
    (void)popup;
    over->sortingOrder = -1;
    Step();
    EXPECT_EQ(es.RaycastAll({360.f, 640.f}).front().gameObject.get(), front->gameObject());
    // No Step follows this change, so the raycast has to read the sorting order at the time of the
    // call.
    over->sortingOrder = 5;
    EXPECT_EQ(es.RaycastAll({360.f, 640.f}).front().gameObject.get(), popup->gameObject());

    // A group that stops blocking lets the pointer through; a mask clips what is outside it.
    over->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(es.RaycastAll({360.f, 640.f}).front().gameObject.get(), front->gameObject());
    back->gameObject()->AddComponent<RectMask2D>();
    // Spill spans x from -140 to 860, but its masked parent only 160 to 560. So x = 20 hits
    // nothing, though Spill's own rectangle covers it, while x = 180 hits Spill.
    Image* spill = Box("Spill", {0.f, 0.f}, {1000.f, 40.f}, back->transform());
    (void)spill;
    EXPECT_EQ(es.RaycastAll({20.f, 640.f}).size(), 0u);
    EXPECT_EQ(es.RaycastAll({180.f, 640.f}).front().gameObject.get(), spill->gameObject());
    // Inactive elements are not there at all.
    front->gameObject()->SetActive(false);
    // The point (410, 700) would hit Front if it were active, and it is above Spill, which ends at
    // y = 660, so Back is left.
    EXPECT_EQ(es.RaycastAll({360.f + 50.f, 700.f}).front().gameObject.get(), back->gameObject());
}

TEST_F(EventSystemTest, EachFingerIsItsOwnPointer) {
    auto* left = Box("Left", {-200.f, 0.f}, {200.f, 200.f})->gameObject()->AddComponent<Recorder>();
    auto* right = Box("Right", {200.f, 0.f}, {200.f, 200.f})->gameObject()->AddComponent<Recorder>();
    TouchDown(100, {160.f, 640.f});
    // Both fingers go down within one frame, so their events must be kept apart by pointer and not
    // by time.
    TouchDown(200, {560.f, 640.f});
    Step();
    TouchUp(200, {560.f, 640.f});
    Step();
    EXPECT_EQ(Join(right->log), "enter down init up click exit");
    EXPECT_EQ(Join(left->log), "enter down init");
    // Pointers are asked for by the small finger ids 0 and 1, given in order of touching, and not
    // by the ids 100 and 200 passed in.
    EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject(0));
    EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject(1));
    TouchUp(100, {160.f, 640.f});
    Step();
    EXPECT_EQ(Join(left->log), "enter down init up click exit");
}
