/*
 * Checks the engine's component lifecycle: the order of callbacks, when creation, activation,
 * destruction and scene changes take effect, and how coroutines and delayed calls follow their
 * host. In the first half, Recorder components append tagged names to one vector that the tests
 * compare with an expected order; in the second, Host counts what its routines and its registered
 * method did. Tests advance time by hand through Frame and Frames, so they can name the frame in
 * which something must happen.
 */
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

// Points at the running LifecycleTest's event list and is null outside those tests, where Record
// drops what it is given.
std::vector<std::string>* gEvents = nullptr;
void Record(const std::string& e) {
    if (gEvents) gEvents->push_back(e);
}

// Logs each callback under its tag; the two per-frame ones also carry the frame number, as in
// a.Update@2, so a single list shows both order and frame.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : _tag(std::move(tag)) {}
    void Awake() override { Record(_tag + ".Awake"); }
    void OnEnable() override { Record(_tag + ".OnEnable"); }
    void Start() override { Record(_tag + ".Start"); }
    void Update() override { Record(_tag + ".Update@" + std::to_string(Time::frameCount())); }
    void LateUpdate() override { Record(_tag + ".LateUpdate@" + std::to_string(Time::frameCount())); }
    void OnDisable() override { Record(_tag + ".OnDisable"); }
    void OnDestroy() override { Record(_tag + ".OnDestroy"); }

private:
    std::string _tag;
};

// Spawns a child recorder from its first Update.
class Spawner : public Component {
public:
    void Update() override {
        if (_done) return;
        _done = true;
        // The object is added in the middle of an update pass, which is the case under test; _done
        // keeps it to one object however many frames run.
        Engine::CreateObject("late")->AddComponent<Recorder>("late");
    }

private:
    bool _done = false;
};

class LifecycleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        gEvents = &events;
    }
    // The base teardown runs while gEvents is still set and events is still alive, so callbacks it
    // triggers have a valid list; the pointer is cleared before the vector is destroyed with the
    // fixture.
    void TearDown() override {
        EngineFixture::TearDown();
        gEvents = nullptr;
    }
    int IndexOf(const std::string& e) const {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i] == e) return static_cast<int>(i);
        return -1;
    }
    std::vector<std::string> events;
};

TEST_F(LifecycleTest, CallbacksRunInFrameOrder) {
    auto* o = Engine::CreateObject("a");
    o->AddComponent<Recorder>("a");
    // AddComponent has already run Awake and OnEnable by the time it returns; Start waits for the
    // first frame.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Frames(2);
    std::vector<std::string> expected{"a.Awake",        "a.OnEnable", "a.Start",       "a.Update@1",
                                      "a.LateUpdate@1", "a.Update@2", "a.LateUpdate@2"};
    EXPECT_EQ(events, expected);
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
    Engine::CreateObject("s")->AddComponent<Spawner>();
    Frame();  // frame 1: spawner creates "late" during its update
    EXPECT_EQ(IndexOf("late.Start"), -1);
    EXPECT_EQ(IndexOf("late.Update@1"), -1);
    Frame();
    // Presence is checked first: a missing Start would give -1, which is less than any position
    // and would pass the order check.
    ASSERT_GE(IndexOf("late.Start"), 0);
    EXPECT_LT(IndexOf("late.Start"), IndexOf("late.Update@2"));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndEmptiesReferences) {
    auto* o = Engine::CreateObject("a");
    auto* child = Engine::CreateObject("child", o->transform());
    child->AddComponent<Recorder>("child");
    // Taken while all three are alive, so their state can be asked for after the destruction
    // without touching the raw pointers.
    Ref<SceneObject> ref(o), childRef(child);
    Ref<Recorder> compRef(child->GetComponent<Recorder>());
    Frame();
    Engine::Destroy(o);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    EXPECT_EQ(IndexOf("child.OnDestroy"), -1);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);  // children go with their parent
    EXPECT_FALSE(compRef);
    EXPECT_LT(IndexOf("child.OnDisable"), IndexOf("child.OnDestroy"));
    EXPECT_EQ(Engine::ObjectCount(), 0);
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndDefersAwake) {
    auto* parent = Engine::CreateObject("p");
    auto* child = Engine::CreateObject("c", parent->transform());
    parent->SetActive(false);
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(events.empty()) << "awake waits until the object is active in the hierarchy";
    parent->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(events.back(), "c.OnDisable");
    // Switching off the parent leaves the child's own flag alone; only the combined state changes.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, TemplateWakesItsTreeAfterBuilding) {
    Template t = [](Transform* parent) {
        auto* root = Engine::CreateObject("root", parent);
        root->AddComponent<Recorder>("root");
        Record("built-root");
        auto* kid = Engine::CreateObject("kid", root->transform());
        kid->AddComponent<Recorder>("kid");
        Record("built-kid");
        return root;
    };
    auto* o = Engine::Instantiate(t, Vector3{3.f, 4.f, 0.f}, Quaternion::identity());
    // Both "built" entries come before any Awake, which shows that Instantiate holds the callbacks
    // back until the function has returned, then wakes parent before child.
    std::vector<std::string> expected{"built-root",    "built-kid", "root.Awake",
                                      "root.OnEnable", "kid.Awake", "kid.OnEnable"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(o->transform()->position(), (Vector3{3.f, 4.f, 0.f}));
    // The kid was given no offset, so its world position equals the root's.
    EXPECT_EQ(o->transform()->Find("kid")->position(), (Vector3{3.f, 4.f, 0.f}));
}

TEST_F(LifecycleTest, FindObjectsOfTypeSeesInactiveOnlyWhenAsked) {
    Engine::CreateObject("on")->AddComponent<Recorder>("on");
    auto* off = Engine::CreateObject("off");
    off->AddComponent<Recorder>("off");
    off->SetActive(false);
    EXPECT_EQ(Engine::FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(Engine::FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlySurvivors) {
    Engine::RegisterScene("next", [] { Engine::CreateObject("fresh"); });
    auto* keep = Engine::CreateObject("keep");
    Engine::DontDestroyOnLoad(keep);
    Ref<SceneObject> gone(Engine::CreateObject("gone"));
    Engine::LoadScene("next");
    EXPECT_TRUE(gone);  // switches at the end of the frame
    Frame();
    EXPECT_FALSE(gone);
    EXPECT_NE(Engine::Find("keep"), nullptr);
    EXPECT_NE(Engine::Find("fresh"), nullptr);
    EXPECT_EQ(Engine::ActiveSceneName(), "next");
}

// --- routines and delayed calls --------------------------------------------------------------

class Host : public Component {
public:
    int ticks = 0;
    int calls = 0;
    std::vector<int> frames;
    void Awake() override {
        RegisterMethod("Ping", [this] { ++calls; });
    }
    // Counts before waiting, so starting it gives 1 and each frame adds one: after three frames
    // ticks is 4.
    Routine Ticker() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine Waiter(float s) {
        co_await WaitSeconds{s};
        frames.push_back(Time::frameCount());
    }
    // Notes the frame in which each wait ended; it shares the frames vector with Waiter, so
    // entries appear in the order the waits finish.
    Routine EndOfFrames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await EndOfFrame{};
            frames.push_back(Time::frameCount());
        }
    }
};

TEST_F(EngineFixture, RoutinesStopWithTheirHost) {
    struct Case {
        const char* what;
        void (*end)(SceneObject*);
    };
    const Case cases[] = {
        {"deactivated", [](SceneObject* o) { o->SetActive(false); }},
        {"destroyed", [](SceneObject* o) { Engine::Destroy(o); }},
        {"parent deactivated",
         [](SceneObject* o) { o->transform()->parent()->gameObject()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        auto* parent = Engine::CreateObject("parent");
        auto* o = Engine::CreateObject("host", parent->transform());
        auto* h = o->AddComponent<Host>();
        // In the destroyed case h dangles after the frames below; this reference tells whether it
        // may still be read.
        Ref<Host> alive(h);
        h->StartCoroutine(h->Ticker());
        EXPECT_EQ(h->ticks, 1) << "a routine runs at once up to its first wait";
        Frames(3);
        EXPECT_EQ(h->ticks, 4);
        c.end(o);
        Frames(3);
        if (alive) {
            EXPECT_EQ(h->ticks, 4) << c.what;
        }
        // In the destroyed case o is gone. Otherwise both objects are switched on, since the cases
        // switch off different ones and the host needs both active.
        if (std::string(c.what) != "destroyed") {
            o->SetActive(true);
            parent->SetActive(true);
            Frames(2);
            EXPECT_EQ(h->ticks, 4) << c.what << ": a stopped routine does not come back";
        }
    }
}

TEST_F(EngineFixture, RoutineWaitsAndStopByHandle) {
    auto* h = Engine::CreateObject("h")->AddComponent<Host>();
    h->StartCoroutine(h->Waiter(0.5f));
    h->StartCoroutine(h->EndOfFrames(3));
    RoutineHandle ticker = h->StartCoroutine(h->Ticker());
    Frames(40, 0.02f);  // 0.5 s is reached at frame 25
    ASSERT_EQ(h->frames.size(), 4u);
    EXPECT_EQ(h->frames[0], 1);  // end of frames 1, 2, 3
    EXPECT_EQ(h->frames[2], 3);
    EXPECT_EQ(h->frames[3], 25);
    int before = h->ticks;
    h->StopCoroutine(ticker);
    Frames(2);
    EXPECT_EQ(h->ticks, before);
}

TEST_F(EngineFixture, DelayedCallsByName) {
    LogCapture log;
    auto* h = Engine::CreateObject("h")->AddComponent<Host>();
    h->Invoke("Ping", 0.1f);
    h->Invoke("Nobody", 0.f);  // never registered: runs nothing
    EXPECT_TRUE(h->IsInvoking("Ping"));
    // Four steps of 0.02 s make 0.08 s, still short of 0.1 s.
    Frames(4, 0.02f);
    EXPECT_EQ(h->calls, 0);
    Frames(1, 0.02f);  // 0.1 s is reached at the fifth step
    EXPECT_EQ(h->calls, 1);
    EXPECT_FALSE(h->IsInvoking("Ping"));
    EXPECT_EQ(log.CountContaining("Nobody"), 1);
    h->Invoke("Ping", 0.1f);
    h->CancelInvoke("Ping");
    // These frames cover 0.2 s, twice the delay, so a call that had survived the cancel would show
    // in the count.
    Frames(10, 0.02f);
    EXPECT_EQ(h->calls, 1);
}

TEST_F(EngineFixture, WeakReferenceToADestroyedComponentReadsEmpty) {
    auto* o = Engine::CreateObject("o");
    Ref<Host> r(o->AddComponent<Host>());
    // Destroys the component alone, and not until the end of the frame, so the reference still
    // reads as set on the next line and the object outlives it.
    Engine::Destroy(r.get());
    EXPECT_TRUE(r);
    Frame();
    EXPECT_FALSE(r);
    EXPECT_TRUE(Ref<SceneObject>(o));
    EXPECT_EQ(o->GetComponent<Host>(), nullptr);
}

}  // namespace
