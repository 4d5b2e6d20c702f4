// The frame's Start, Update and LateUpdate passes call components in scene order (objects in the
// order they were made, then their components in the order they were added), whatever happens
// to the scene during a pass.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

std::vector<std::string>* gCalls = nullptr;

class Step : public Component {
public:
    explicit Step(std::string tag, std::function<void()> onStart = {}, std::function<void()> onUpdate = {})
        : _tag(std::move(tag)), _onStart(std::move(onStart)), _onUpdate(std::move(onUpdate)) {}
    void Start() override {
        gCalls->push_back(_tag + ".Start");
        if (_onStart) _onStart();
    }
    void Update() override {
        gCalls->push_back(_tag + ".Update");
        if (_onUpdate) _onUpdate();
    }
    void LateUpdate() override { gCalls->push_back(_tag + ".Late"); }

private:
    std::string _tag;
    std::function<void()> _onStart, _onUpdate;
};

// Overrides nothing the passes call after Start.
class Quiet : public Component {};

class FramePassesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        gCalls = &calls;
    }
    void TearDown() override {
        EngineFixture::TearDown();
        gCalls = nullptr;
    }
    std::vector<std::string> FrameCalls() {
        calls.clear();
        Frame();
        return calls;
    }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(FramePassesTest, AComponentAddedLaterToAnOlderObjectIsCalledInItsObjectsPlace) {
    auto* a = Engine::CreateObject("a");
    auto* b = Engine::CreateObject("b");
    a->AddComponent<Quiet>();
    b->AddComponent<Step>("b");
    Frames(3);
    a->AddComponent<Step>("a");
    EXPECT_EQ(FrameCalls(), (Calls{"a.Start", "a.Update", "b.Update", "a.Late", "b.Late"}));
    EXPECT_EQ(FrameCalls(), (Calls{"a.Update", "b.Update", "a.Late", "b.Late"}));
}

// Switched on by a Start: what comes later in scene order starts in the same pass, what came
// earlier has been passed and starts the next frame, before its first Update.
TEST_F(FramePassesTest, ObjectsSwitchedOnDuringStartStartWhereTheWalkHasNotPassed) {
    auto* early = Engine::CreateObject("early");
    auto* host = Engine::CreateObject("host");
    auto* late = Engine::CreateObject("late");
    early->AddComponent<Step>("early");
    late->AddComponent<Step>("late");
    early->SetActive(false);
    late->SetActive(false);
    Frame();
    host->AddComponent<Step>("host", [&] {
        early->SetActive(true);
        late->SetActive(true);
    });
    EXPECT_EQ(FrameCalls(),
              (Calls{"host.Start", "late.Start", "host.Update", "late.Update", "host.Late", "late.Late"}));
    EXPECT_EQ(FrameCalls(), (Calls{"early.Start", "early.Update", "host.Update", "late.Update", "early.Late",
                                   "host.Late", "late.Late"}));
}

TEST_F(FramePassesTest, ChangesMadeDuringUpdateCountForTheRestOfThePass) {
    auto* first = Engine::CreateObject("first");
    auto* gone = Engine::CreateObject("gone");
    auto* off = Engine::CreateObject("off");
    auto* hidden = Engine::CreateObject("hidden");
    auto* dying = Engine::CreateObject("dying");
    gone->AddComponent<Step>("gone");
    Step* offStep = off->AddComponent<Step>("off");
    hidden->AddComponent<Step>("hidden");
    dying->AddComponent<Step>("dying");
    bool strike = false;
    first->AddComponent<Step>("first", std::function<void()>{}, [&] {
        if (!strike) return;
        strike = false;
        Engine::DestroyImmediate(gone);
        offStep->SetEnabled(false);
        hidden->SetActive(false);
        Engine::Destroy(dying);  // at the end of the frame: still called in this one
        Engine::CreateObject("new")->AddComponent<Step>("new");
        first->AddComponent<Step>("added");
    });
    Frame();
    strike = true;
    EXPECT_EQ(FrameCalls(), (Calls{"first.Update", "dying.Update", "first.Late", "dying.Late"}));
    EXPECT_EQ(FrameCalls(), (Calls{"added.Start", "new.Start", "first.Update", "added.Update", "new.Update",
                                   "first.Late", "added.Late", "new.Late"}));
    offStep->SetEnabled(true);
    hidden->SetActive(true);
    EXPECT_EQ(FrameCalls(),
              (Calls{"first.Update", "added.Update", "off.Update", "hidden.Update", "new.Update",
                     "first.Late", "added.Late", "off.Late", "hidden.Late", "new.Late"}));
}

}  // namespace

namespace {

// Components switched off leave the walks until switched on again; whichever way they come
// back, and whenever in the frame, they are called exactly where and when a walk over every
// component would call them.
TEST_F(FramePassesTest, SwitchedOffComponentsComeBackInTheirPlace) {
    auto* early = Engine::CreateObject("early");
    auto* host = Engine::CreateObject("host");
    auto* late = Engine::CreateObject("late");
    Step* earlyStep = early->AddComponent<Step>("early");
    std::function<void()> act;
    host->AddComponent<Step>("host", std::function<void()>{}, [&] {
        if (act) std::exchange(act, {})();
    });
    Step* lateStep = late->AddComponent<Step>("late");
    Frame();
    // Off for a few frames: out of the walks.
    earlyStep->SetEnabled(false);
    late->SetActive(false);
    EXPECT_EQ(FrameCalls(), (Calls{"host.Update", "host.Late"}));
    EXPECT_EQ(FrameCalls(), (Calls{"host.Update", "host.Late"}));
    // Back on during the host's Update: the later one is still ahead of the walk, the earlier
    // one has been passed and waits for the late pass.
    act = [&] {
        earlyStep->SetEnabled(true);
        late->SetActive(true);
    };
    EXPECT_EQ(FrameCalls(), (Calls{"host.Update", "late.Update", "early.Late", "host.Late", "late.Late"}));
    EXPECT_EQ(FrameCalls(),
              (Calls{"early.Update", "host.Update", "late.Update", "early.Late", "host.Late", "late.Late"}));
    // Off and on again within the pass, after its visit (still listed) and before it.
    act = [&] {
        early->SetActive(false);
        early->SetActive(true);
        lateStep->SetEnabled(false);
        lateStep->SetEnabled(true);
    };
    EXPECT_EQ(FrameCalls(),
              (Calls{"early.Update", "host.Update", "late.Update", "early.Late", "host.Late", "late.Late"}));
    // Switched off by itself in its Update, on again by a later one in the same pass: called
    // once a pass, never twice.
    bool selfOff = false;
    Step* self = nullptr;
    self = early->AddComponent<Step>("self", std::function<void()>{}, [&] {
        if (std::exchange(selfOff, false)) self->SetEnabled(false);
    });
    Frame();
    selfOff = true;
    act = [&] { self->SetEnabled(true); };
    const Calls all{"early.Update", "self.Update", "host.Update", "late.Update",
                    "early.Late",   "self.Late",   "host.Late",   "late.Late"};
    EXPECT_EQ(FrameCalls(), all);
    EXPECT_EQ(FrameCalls(), all);
    // Switched off while waiting for its Start: it starts once switched on, before its first Update.
    auto* waiting = late->AddComponent<Step>("waiting");
    waiting->SetEnabled(false);
    EXPECT_EQ(FrameCalls(), all);
    act = [&] { waiting->SetEnabled(true); };
    FrameCalls();
    EXPECT_EQ(FrameCalls(),
              (Calls{"waiting.Start", "early.Update", "self.Update", "host.Update", "late.Update",
                     "waiting.Update", "early.Late", "self.Late", "host.Late", "late.Late", "waiting.Late"}));
    // Destroyed while out of the walks: nothing of it is left to call.
    late->SetActive(false);
    Frame();
    Engine::Destroy(late);
    Frame();
    EXPECT_EQ(FrameCalls(),
              (Calls{"early.Update", "self.Update", "host.Update", "early.Late", "self.Late", "host.Late"}));
}

}  // namespace
