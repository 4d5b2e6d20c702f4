#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "tests/support/EngineFixture.h"

// Bots play on behind the home screen for hours: the clock must still tell one frame from the
// next, and timed waits must still land on the right frame.
namespace {

struct Timers : Component {
    int waitFrame = -1, invokeFrame = -1;
    Timers() {
        RegisterMethod("Fire", [this] { invokeFrame = Time::frameCount(); });
    }
    Routine WaitAQuarter() {
        co_await WaitSeconds{0.25f};
        waitFrame = Time::frameCount();
    }
};

TEST_F(EngineFixture, TheClockKeepsFrameResolutionAfterFiveHours) {
    const int fiveHours = 5 * 3600 * 60;
    Frames(fiveHours);
    // The step itself is a float (a hair over 1/60): the sum of those is what the clock holds.
    EXPECT_NEAR(Time::time(), fiveHours * double(kStep), 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), fiveHours * double(kStep), 1e-6);

    double before = Time::time();
    Frame();
    EXPECT_NEAR(Time::time() - before, double(kStep), 1e-9);

    auto* t = Engine::CreateObject("timers")->AddComponent<Timers>();
    const int now = Time::frameCount();
    t->StartCoroutine(t->WaitAQuarter());
    t->Invoke("Fire", 0.5f);
    Frames(40);
    // Due at now + 15 and now + 30 frames; a float clock rounds these by whole frames here.
    EXPECT_EQ(t->waitFrame, now + 15);
    EXPECT_EQ(t->invokeFrame, now + 30);
}

}  // namespace
