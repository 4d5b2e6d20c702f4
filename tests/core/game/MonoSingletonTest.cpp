/*
 * Checks that the keyed coroutine runner starts one routine per key, refuses a second one while
 * the key is busy and frees the key when it is stopped.
 */
#include <gtest/gtest.h>

#include "core/MonoSingleton.h"
#include "platform/log/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

using MonoSingletonTest = EngineFixture;

Routine Forever(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame{};
    }
}

TEST_F(MonoSingletonTest, RunsOneRoutinePerKey) {
    LogCapture log;
    MonoSingleton* s = MonoSingleton::Instance();
    EXPECT_EQ(MonoSingleton::Instance(), s);
    int a = 0, b = 0;
    s->RunSync("k", Forever(&a));
    s->RunSync("k", Forever(&b));
    EXPECT_EQ(log.CountContaining("MonoSingleton: Coroutine with key 'k' is already running."), 1);
    Frames(3);
    // RunSync runs the routine up to its first wait at once, then each frame adds one: 1 + 3 = 4.
    EXPECT_EQ(a, 4);
    // The refused routine never reached even its first increment.
    EXPECT_EQ(b, 0);
    s->StopSync("k");
    Frames(2);
    EXPECT_EQ(a, 4);
    s->TryStopSync("never");  // quietly ignored
    s->RunSync("k", Forever(&b));
    EXPECT_EQ(b, 1) << "a stopped key can be used again";
    s->StopAllSyncs();
    EXPECT_FALSE(s->IsRegistered("k"));
    // A second singleton object removes itself.
    auto* extra = Engine::CreateObject("extra");
    extra->AddComponent<MonoSingleton>();
    Ref<SceneObject> extraRef(extra);
    Frame();
    EXPECT_FALSE(extraRef);
    EXPECT_EQ(MonoSingleton::Instance(), s);
}

}  // namespace
