/*
 * Checks effects that switch off or destroy their own object after a set time. Frames run at 60 a
 * second, so each test looks just before and just after the delay instead of on the exact frame.
 */
#include <gtest/gtest.h>

#include "core/AutoDesactive.h"
#include "core/DestroyParticlesOnComplete.h"
#include "core/DisableParticlesOnComplete.h"
#include "platform/render/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

using EffectLifetimeTest = EngineFixture;

TEST_F(EffectLifetimeTest, AutoDesactiveSwitchesOffAfterItsDelay) {
    auto* o = Engine::CreateObject("fx");
    auto* a = o->AddComponent<AutoDesactive>();
    a->Delay = 0.5f;
    a->Init();
    Frames(29);
    EXPECT_TRUE(o->activeSelf());
    Frames(2);
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(EffectLifetimeTest, ParticleEffectsEndAfterTheirMainDuration) {
    auto* pooled = Engine::CreateObject("pooled");
    // Kept inactive while it is put together, so the duration is already set when the component is
    // first enabled.
    pooled->SetActive(false);
    pooled->AddComponent<ParticleSystem>()->main.duration = 0.5f;
    pooled->AddComponent<DisableParticlesOnComplete>();
    pooled->SetActive(true);
    Frames(20);
    pooled->SetActive(false);  // re-enabling restarts the wait from zero
    pooled->SetActive(true);
    Frames(25);
    // 45 frames have passed in all, more than the 30 that make half a second, but only 25 since it
    // was re-enabled.
    EXPECT_TRUE(pooled->activeSelf());
    Frames(7);
    EXPECT_FALSE(pooled->activeSelf());

    auto* once = Engine::CreateObject("once");
    once->AddComponent<ParticleSystem>()->main.duration = 0.25f;
    once->AddComponent<DestroyParticlesOnComplete>();
    // The handle turns false once the object is destroyed, so it can be tested safely afterwards.
    // 0.25 s is 15 frames, between the checks at 14 and 17.
    Ref<SceneObject> ref(once);
    Frames(14);
    EXPECT_TRUE(ref);
    Frames(3);
    EXPECT_FALSE(ref);
}

}  // namespace
