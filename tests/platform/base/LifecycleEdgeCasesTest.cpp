/*
 * Runs engine objects through destruction, reset and switching while a template builds, and checks
 * which component callbacks fire. Components append strings such as "c.OnDestroy" through a
 * file-level pointer, which the fixture aims at its own vector while a test runs. A test acts,
 * lets a frame or a reset finish deferred work where needed, then compares the whole list or
 * counts one entry.
 */
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

// Null while no fixture is listening, in which case Record drops the entry.
std::vector<std::string>* gEvents = nullptr;
void Record(const std::string& e) {
    if (gEvents) gEvents->push_back(e);
}

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : _tag(std::move(tag)) {}
    void Awake() override { Record(_tag + ".Awake"); }
    void OnEnable() override { Record(_tag + ".OnEnable"); }
    void OnDisable() override { Record(_tag + ".OnDisable"); }
    void OnDestroy() override { Record(_tag + ".OnDestroy"); }

private:
    std::string _tag;
};

class EdgeCaseTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        gEvents = &events;
    }
    void TearDown() override {
        // The base teardown runs while the pointer is still set, so callbacks it fires land in a
        // live vector. The pointer must be cleared afterwards, because `events` dies with the
        // fixture.
        EngineFixture::TearDown();
        gEvents = nullptr;
    }
    int Count(const std::string& e) const {
        int n = 0;
        for (auto& x : events) n += x == e;
        return n;
    }
    std::vector<std::string> events;
};

// A child of a switched-off parent is leaving the hierarchy to die, not waking up again.
TEST_F(EdgeCaseTest, DestroyingAChildOfAnInactiveParentDoesNotEnableIt) {
    auto* parent = Engine::CreateObject("p");
    auto* child = Engine::CreateObject("c", parent->transform());
    child->AddComponent<Recorder>("c");
    parent->SetActive(false);
    // Drops the entries from setup and from switching the parent off, so the list compared below
    // holds only what Destroy causes.
    events.clear();
    Engine::Destroy(child);
    // Destroy takes effect at the end of a frame, so the callbacks need this one to run.
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"c.OnDestroy"}));
}

// Teardown callbacks that spawn something (an effect, a global host) must not leave it behind
// without its own destruction callbacks: registries cleaned in OnDestroy would keep stale pointers.
class SpawnsOnDestroy : public Component {
public:
    void OnDestroy() override {
        Record("spawner.OnDestroy");
        // Runs in the middle of Reset, so this object does not exist yet when the teardown begins.
        Engine::CreateObject("leftover")->AddComponent<Recorder>("leftover");
    }
};

TEST_F(EdgeCaseTest, ResetDestroysWhatTeardownCallbacksCreate) {
    Engine::CreateObject("s")->AddComponent<SpawnsOnDestroy>();
    Frame();
    Engine::Reset();
    EXPECT_EQ(Count("spawner.OnDestroy"), 1);
    // Shows the leftover really came to life, so the two counts below close a full life and are
    // not met by chance.
    EXPECT_EQ(Count("leftover.Awake"), 1);
    EXPECT_EQ(Count("leftover.OnDisable"), 1);
    EXPECT_EQ(Count("leftover.OnDestroy"), 1);
    EXPECT_EQ(Engine::ObjectCount(), 0);
}

// A template may switch off or disable objects that already live in the scene; their
// OnDisable/OnEnable still pair up.
TEST_F(EdgeCaseTest, ExistingObjectsTouchedWhileATemplateBuildsKeepTheirCallbacksPaired) {
    struct Case {
        const char* what;
        void (*off)(SceneObject*);
        void (*on)(SceneObject*);
    };
    const Case cases[] = {
        {"SetActive", [](SceneObject* o) { o->SetActive(false); },
         [](SceneObject* o) { o->SetActive(true); }},
        {"SetEnabled", [](SceneObject* o) { o->GetComponent<Recorder>()->SetEnabled(false); },
         [](SceneObject* o) { o->GetComponent<Recorder>()->SetEnabled(true); }},
        {"re-parent under an inactive object",
         [](SceneObject* o) {
             // Made and switched off inside the template; moving the existing object under it
             // disables that object without touching its own active flag.
             auto* hidden = Engine::CreateObject("hidden");
             hidden->SetActive(false);
             o->transform()->SetParent(hidden->transform());
         },
         [](SceneObject* o) { o->transform()->SetParent(nullptr); }},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        // Must follow Reset, which destroys the previous case's objects and logs their callbacks
        // here.
        events.clear();
        SceneObject* existing = Engine::CreateObject("existing");
        existing->AddComponent<Recorder>("e");
        Template t = [&c, existing](Transform* parent) {
            c.off(existing);
            return Engine::CreateObject("new", parent);
        };
        Engine::Instantiate(t);
        EXPECT_EQ(Count("e.OnDisable"), 1) << c.what;
        c.on(existing);
        // The first OnEnable came from adding the component to an active object, the second from
        // switching it back on.
        EXPECT_EQ(Count("e.OnEnable"), 2) << c.what;
    }
}

}  // namespace
