/*
 * Checks what a frame draws and in which order. Each test sets up cameras, renderers and canvases,
 * has RenderService build a DrawList for a 200 x 300 screen, and compares the positions of the
 * commands that each source put in it. No pixels are involved: the source pointer stored with a
 * command is what ties it to the object that drew it.
 */
#include <algorithm>

#include "platform/log/Log.h"
#include "platform/render/ScreenDrawable.h"
#include "tests/platform/render/RenderFixture.h"

namespace {

// Position of the first command of each source in the frame (-1 when it drew nothing).
int FirstCommand(const DrawList& list, const void* source) {
    auto found = list.CommandsFrom(source);
    return found.empty() ? -1 : int(found.front());
}

// A canvas stand-in that draws one rectangle.
class Panel : public ScreenDrawable {
public:
    // Null makes the panel an overlay, drawn after the cameras and over the full screen.
    Camera* camera = nullptr;
    int order = 0;
    Camera* TargetCamera() const override { return camera; }
    int SortingOrder() const override { return order; }
    void Draw(DrawList& list, const RenderView& view) override {
        // Kept so that a test can see which camera and pixel rectangle the panel was drawn with.
        lastView = view;
        // Passing this as the source is what lets FirstCommand find the panel's rectangle.
        list.AddRect({0.f, 0.f, 10.f, 10.f}, Color::white(), this);
    }
    RenderView lastView;
};

}  // namespace

class DrawOrderTest : public RenderFixture {};

// Queue is compared first, then sorting order, then distance, with larger z being farther from the
// camera at z = -10. "opaque order 1" at z = 5 is the farthest of its queue yet draws last in it,
// because order outranks distance; it still draws before "shadow 2001", whose order is 0, because
// queue outranks order.
TEST_F(DrawOrderTest, QueueThenSortingOrderThenFarFirst) {
    MakeCamera(5.f);
    struct Case {
        const char* name;
        int queue;
        int order;
        float z;
    };
    // Listed in the order they must be drawn.
    const Case cases[] = {
        {"opaque far", 2000, 0, 3.f},    {"opaque near", 2000, 0, -1.f},     {"opaque order 1", 2000, 1, 5.f},
        {"shadow 2001", 2001, 0, 0.8f},  {"created 3000", 3000, 0, 1.f},     {"mask 3001", 3001, 0, 1.f},
        {"zone far 3002", 3002, 0, 0.f}, {"zone near 3002", 3002, 0, -0.5f},
    };
    std::vector<MeshRenderer*> made;
    // Created in reverse so creation order cannot explain the result.
    for (int i = int(std::size(cases)) - 1; i >= 0; --i) {
        const Case& c = cases[i];
        MeshRenderer* r = MakeRect(c.name, -1.f, -1.f, 1.f, 1.f, c.z, Color::red(), c.queue);
        r->sortingOrder = c.order;
        // Inserting at the front undoes the reversed loop, so made[i] matches cases[i] again.
        made.insert(made.begin(), r);
    }
    const DrawList& list = Engine::Service<RenderService>().BuildFrame(200, 300);
    for (size_t i = 1; i < made.size(); ++i)
        EXPECT_LT(FirstCommand(list, made[i - 1]), FirstCommand(list, made[i]))
            << cases[i - 1].name << " should draw before " << cases[i].name;
}

TEST_F(DrawOrderTest, EqualKeysKeepCreationOrder) {
    MakeCamera(5.f);
    // Both share queue, sorting order and z, so only the order of creation is left to separate
    // them. An unstable sort could swap them from frame to frame.
    MeshRenderer* a = MakeRect("a", -1.f, -1.f, 1.f, 1.f, 0.f, Color::red());
    MeshRenderer* b = MakeRect("b", -1.f, -1.f, 1.f, 1.f, 0.f, Color::green());
    const DrawList& list = Engine::Service<RenderService>().BuildFrame(200, 300);
    EXPECT_LT(FirstCommand(list, a), FirstCommand(list, b));
}

TEST_F(DrawOrderTest, CamerasDrawByDepthIntoTheirViewports) {
    Camera* top = MakeCamera(5.f);
    top->depth = 1.f;
    top->rect = {0.f, 0.5f, 1.f, 0.5f};
    Camera* bottom = MakeCamera(5.f);
    // The lower depth draws first, although this camera was created second.
    bottom->depth = -1.f;
    bottom->rect = {0.f, 0.f, 1.f, 0.5f};
    const DrawList& list = Engine::Service<RenderService>().BuildFrame(200, 300);
    int t = FirstCommand(list, top), b = FirstCommand(list, bottom);
    // A fatal check, because the positions index commands() below and a -1 cast to size_t would
    // reach far outside it.
    ASSERT_GE(t, 0);
    ASSERT_GE(b, 0);
    EXPECT_LT(b, t);
    // Viewport rectangles have y up; the draw list's clears have y down.
    EXPECT_EQ(list.commands()[size_t(t)].area, (RectInt{0, 0, 200, 150}));
    // With y up this viewport covers 0 to 150, so its top edge is 300 - 150 = 150 rows down. The
    // upper camera covers 150 to 300 and starts at row 0.
    EXPECT_EQ(list.commands()[size_t(b)].area, (RectInt{0, 150, 200, 150}));
}

TEST_F(DrawOrderTest, CullingByLayerViewAndClipPlanes) {
    Camera* cam = MakeCamera(5.f);  // at z = -10, sees x in +-3.33, y in +-5
    cam->cullingMask = ~(1 << 9);
    // The far plane sits at z = 90, so the renderer at z = 95 is 105 away and falls behind it.
    cam->farClipPlane = 100.f;
    MeshRenderer* visible = MakeRect("visible", -1.f, -1.f, 1.f, 1.f, 0.f, Color::red());
    MeshRenderer* otherLayer = MakeRect("layer 9", -1.f, -1.f, 1.f, 1.f, 0.f, Color::red());
    otherLayer->gameObject()->layer = 9;
    // Starts at 3.5, just past the right edge at 3.33; the next one starts at 3 and is partly in
    // view, so it must be kept.
    MeshRenderer* right = MakeRect("off to the right", 3.5f, -1.f, 5.f, 1.f, 0.f, Color::red());
    MeshRenderer* edge = MakeRect("straddles the edge", 3.f, -1.f, 5.f, 1.f, 0.f, Color::red());
    MeshRenderer* behind = MakeRect("behind the camera", -1.f, -1.f, 1.f, 1.f, -15.f, Color::red());
    MeshRenderer* beyond = MakeRect("beyond the far plane", -1.f, -1.f, 1.f, 1.f, 95.f, Color::red());
    MeshRenderer* disabled = MakeRect("disabled", -1.f, -1.f, 1.f, 1.f, 0.f, Color::red());
    disabled->SetEnabled(false);
    MeshRenderer* inactive = MakeRect("inactive", -1.f, -1.f, 1.f, 1.f, 0.f, Color::red());
    inactive->gameObject()->SetActive(false);

    RenderService& rs = Engine::Service<RenderService>();
    const DrawList& list = rs.BuildFrame(200, 300);
    EXPECT_GE(FirstCommand(list, visible), 0);
    EXPECT_GE(FirstCommand(list, edge), 0);
    for (MeshRenderer* r : {otherLayer, right, behind, beyond, disabled, inactive})
        EXPECT_EQ(FirstCommand(list, r), -1) << r->name();
    EXPECT_EQ(rs.drawnRenderers(), 2);
    EXPECT_EQ(rs.culledRenderers(), 3);  // out of view or planes; layer and enabled are not culling
}

TEST_F(DrawOrderTest, CanvasesDrawWithTheirCameraOrOverEverything) {
    Camera* back = MakeCamera(5.f);
    back->depth = 0.f;
    Camera* front = MakeCamera(5.f);
    front->depth = 5.f;
    front->rect = {0.5f, 0.5f, 0.5f, 0.5f};
    MeshRenderer* world = MakeRect("world", -1.f, -1.f, 1.f, 1.f, 0.f, Color::red());

    // Created before the overlay with the lower order, so that creation order cannot give the
    // expected result.
    auto* overlayLate = Engine::CreateObject("overlay 2")->AddComponent<Panel>();
    overlayLate->order = 2;
    auto* overlayEarly = Engine::CreateObject("overlay 1")->AddComponent<Panel>();
    overlayEarly->order = 1;
    auto* onBack = Engine::CreateObject("back canvas")->AddComponent<Panel>();
    onBack->camera = back;
    auto* lostCamera = Engine::CreateObject("camera gone")->AddComponent<Panel>();
    Camera* gone = MakeCamera(5.f);
    lostCamera->camera = gone;
    // Only switched off, so the panel still points at a live camera that takes no part in the
    // frame.
    gone->SetEnabled(false);

    const DrawList& list = Engine::Service<RenderService>().BuildFrame(200, 300);
    int w = FirstCommand(list, world), b = FirstCommand(list, onBack), f = FirstCommand(list, front);
    int o1 = FirstCommand(list, overlayEarly), o2 = FirstCommand(list, overlayLate),
        lost = FirstCommand(list, lostCamera);
    EXPECT_LT(w, b);   // the canvas of a camera goes over its renderers
    EXPECT_LT(b, f);   // and before the next camera
    EXPECT_LT(f, o1);  // overlays come after every camera, by sorting order
    EXPECT_LT(o1, o2);
    EXPECT_GT(lost, f);  // a canvas whose camera is off falls back to overlay
    EXPECT_EQ(onBack->lastView.camera, back);
    EXPECT_EQ(overlayEarly->lastView.camera, nullptr);
    EXPECT_EQ(overlayEarly->lastView.pixelRect, (RectInt{0, 0, 200, 300}));
}

// A renderer without a MeshFilter and one whose mesh was cleared after creation must both be
// passed over without adding a command.
TEST_F(DrawOrderTest, MissingAndBrokenMeshesDrawNothing) {
    MakeCamera(5.f);
    SceneObject* noFilter = Engine::CreateObject("no filter");
    auto* r1 = noFilter->AddComponent<MeshRenderer>();
    MeshRenderer* empty = MakeRect("emptied", -1.f, -1.f, 1.f, 1.f, 0.f, Color::red());
    empty->GetComponent<MeshFilter>()->mesh()->Clear();
    const DrawList& list = Engine::Service<RenderService>().BuildFrame(200, 300);
    EXPECT_EQ(FirstCommand(list, r1), -1);
    EXPECT_EQ(FirstCommand(list, empty), -1);
}
