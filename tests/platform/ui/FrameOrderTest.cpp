#include <string>
#include <vector>

#include "platform/input/IDragHandler.h"
#include "platform/input/IPointerDownHandler.h"
#include "platform/input/Joystick.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/RenderService.h"
#include "platform/render/ScreenDrawable.h"
#include "platform/tween/Tweens.h"
#include "tests/platform/ui/UiTestFixture.h"

// Every callback of one frame says which phase it ran in; the order is the engine's contract
// and must not depend on which service happened to be made first.
namespace {

std::vector<std::string>* gLog = nullptr;

const char* PhaseName(FramePhase p) {
    switch (p) {
        case FramePhase::Idle:
            return "Idle";
        case FramePhase::Start:
            return "Start";
        case FramePhase::Input:
            return "Input";
        case FramePhase::Physics:
            return "Physics";
        case FramePhase::Update:
            return "Update";
        case FramePhase::Routines:
            return "Routines";
        case FramePhase::LateUpdate:
            return "LateUpdate";
        case FramePhase::Tweens:
            return "Tweens";
        case FramePhase::Render:
            return "Render";
        case FramePhase::EndOfFrame:
            return "EndOfFrame";
        case FramePhase::Destroy:
            return "Destroy";
    }
    return "?";
}

void Mark(const std::string& what) {
    if (gLog) gLog->push_back(what + " in " + PhaseName(Engine::CurrentPhase()));
}

// Sits on the joystick's object, so it hears the same pointer events the joystick does.
struct PointerProbe : Component, IPointerDownHandler, IDragHandler {
    void OnPointerDown(PointerEventData&) override { Mark("pointer down"); }
    void OnDrag(PointerEventData&) override { Mark("drag"); }
};

struct FrameProbe : Component {
    Ref<Joystick> joystick;
    Ref<SceneObject> doomed;
    FrameProbe() {
        RegisterMethod("Delayed", [] { Mark("delayed call"); });
    }
    void Start() override { Mark("start"); }
    void Update() override {
        Mark(joystick->Horizontal() > 0.4f ? "update sees the stick" : "update sees no stick");
        if (doomed) Engine::Destroy(doomed.get());
    }
    void LateUpdate() override { Mark("late update"); }
    void OnTriggerEnter2D(Collider2D*) override { Mark("trigger"); }
    Routine NextFrameThenEnd() {
        co_await NextFrame{};
        Mark("routine");
        co_await EndOfFrame{};
        Mark("end of frame");
    }
};

struct Doomed : Component {
    void OnDestroy() override { Mark("destroy"); }
};

struct DrawProbe : ScreenDrawable {
    void Draw(DrawList&, const RenderView&) override { Mark("render"); }
};

class FrameOrderTest : public UiTest {};

TEST_F(FrameOrderTest, EveryCallbackRunsInItsPhaseWhateverServiceCameFirst) {
    // The physics world exists before any UI, so service creation order cannot be what puts
    // the pointer events first.
    SceneObject* body = Engine::CreateObject("body");
    body->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    body->AddComponent<CircleCollider2D>()->isTrigger = true;

    Canvas* canvas = PixelCanvas();
    Joystick* stick = UiFactory::CreateJoystick("Joystick", canvas->transform(), {720.f, 1280.f}, 90.f);
    stick->GetComponent<RectTransform>()->Stretch();
    stick->gameObject()->AddComponent<PointerProbe>();
    Engine::CreateObject("drawn")->AddComponent<DrawProbe>();
    Engine::Service<RenderService>();
    Step();

    std::vector<std::string> log;
    gLog = &log;
    const Vector2 press{300.f, 400.f};
    input().TouchDown(1, press);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"pointer down in Input", "render in Render"}));
    EXPECT_EQ(stick->Horizontal(), 0.f);

    // What the next frame will meet: a new component, a trigger contact, a delayed call, a
    // routine, a tween, an object to destroy — and the thumb moving right by half a radius.
    SceneObject* probeObject = Engine::CreateObject("probe");
    auto* probe = probeObject->AddComponent<FrameProbe>();
    probe->joystick = stick;
    probe->doomed = Engine::CreateObject("doomed");
    probe->doomed->AddComponent<Doomed>();
    probeObject->AddComponent<CircleCollider2D>()->isTrigger = true;
    probe->Invoke("Delayed", 0.f);
    probe->StartCoroutine(probe->NextFrameThenEnd());
    float value = 0.f;
    bool tweened = false;
    Tweens::Float(
        probeObject, [&] { return value; }, [&](float v) { value = v; }, 1.f, 10.f)
        .OnUpdate([&] {
            if (!tweened) Mark("tween");
            tweened = true;
        });
    input().TouchMove(1, press + Vector2{45.f, 0.f});
    log.clear();
    Step();
    gLog = nullptr;

    const std::vector<std::string> expected = {
        "start in Start",
        "drag in Input",
        "trigger in Physics",
        "update sees the stick in Update",
        "delayed call in Routines",
        "routine in Routines",
        "late update in LateUpdate",
        "tween in Tweens",
        "render in Render",
        "end of frame in EndOfFrame",
        "destroy in Destroy",
    };
    EXPECT_EQ(log, expected);
}

}  // namespace
