/*
 * Runs the small runtime services against the engine: object pool, delayed switch-off, keyed
 * coroutines, stored music switch, install migration, stored value encodings and particle effects
 * that end themselves. The cases on the engine fixture create objects, let time pass with Frame()
 * or Frames(), and then look at active flags, counters or stored keys. The stored value test has
 * no fixture and puts the settings in memory by itself. Frame counts are chosen just below and
 * just above a delay, at sixty frames a second.
 */
#include <gtest/gtest.h>

#include "core/AutoDesactive.h"
#include "core/Migration.h"
#include "core/MonoSingleton.h"
#include "core/MusicManager.h"
#include "core/ObjectPool.h"
#include "core/StoredData.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/storage/Settings.h"
#include "tests/support/EngineFixture.h"

namespace {

Template Piece() {
    return [](Transform* parent) { return Engine::CreateObject("piece", parent); };
}

// Growth size and contents must be set inside the template: Awake is deferred until the tree is
// built and fills the pool from them. The prefilled list is captured by value, so the template
// owns its copy.
ObjectPool* MakePool(int reallocation, std::vector<SceneObject*> prefilled = {}) {
    Template t = [reallocation, prefilled](Transform* parent) {
        auto* o = Engine::CreateObject("pool", parent);
        auto* pool = o->AddComponent<ObjectPool>();
        pool->m_prefab = Piece();
        pool->reallocationSize = reallocation;
        for (auto* p : prefilled) pool->m_pool.emplace_back(p);
        return o;
    };
    return Engine::Instantiate(t)->GetComponent<ObjectPool>();
}

// Returns -1 for an object the pool does not hold, which fails the index checks below.
int IndexIn(ObjectPool* pool, SceneObject* o) {
    for (size_t i = 0; i < pool->m_pool.size(); ++i)
        if (pool->m_pool[i].get() == o) return static_cast<int>(i);
    return -1;
}

TEST_F(EngineFixture, PoolHandsOutInTurnAndGrowsWhenFull) {
    ObjectPool* pool = MakePool(24);
    EXPECT_EQ(pool->m_poolSize, 24);
    for (int i = 0; i < 24; ++i) {
        SceneObject* o = pool->GetNext();
        // A fresh pool starts at index 0 and moves one place on for each call.
        ASSERT_EQ(IndexIn(pool, o), i);
        EXPECT_TRUE(o->activeSelf());
        EXPECT_EQ(o->transform()->parent(), pool->transform());
    }
    SceneObject* grown = pool->GetNext();  // 23 probes find nothing free
    EXPECT_EQ(pool->m_poolSize, 48);
    // Indexes 0 to 23 are all in use, so the object must come from the newly added half.
    EXPECT_GE(IndexIn(pool, grown), 24);

    // Everything freed again: the next one is the object after the last handed out.
    pool->ResetAll();
    // Read before the next call, because GetNext() moves m_index to the object it returns.
    int last = pool->m_index;
    EXPECT_EQ(IndexIn(pool, pool->GetNext()), (last + 1) % 48);
}

TEST_F(EngineFixture, TinyPoolGrowsBeforeProbing) {
    auto* lone = Engine::CreateObject("lone");
    lone->SetActive(false);
    ObjectPool* pool = MakePool(0, {lone});  // editor-filled with one object, no growth on creation
    EXPECT_EQ(pool->m_poolSize, 1);
    pool->reallocationSize = 2;
    SceneObject* o = pool->GetNext();
    // One object plus a growth of two makes three.
    EXPECT_EQ(pool->m_poolSize, 3) << "size 1 makes no probe at all: it grows first";
    EXPECT_EQ(o, lone) << "then the first probe lands on index 0";
    EXPECT_EQ(pool->m_index, 0);
}

TEST_F(EngineFixture, AutoDesactiveSwitchesOffAfterItsDelay) {
    auto* o = Engine::CreateObject("fx");
    auto* a = o->AddComponent<AutoDesactive>();
    // The delay has to be in place before Init() starts the wait.
    a->Delay = 0.5f;
    a->Init();
    // 29 frames are about 0.483 s, short of the 0.5 s delay; two more make about 0.517 s and pass
    // it.
    Frames(29);
    EXPECT_TRUE(o->activeSelf());
    Frames(2);
    EXPECT_FALSE(o->activeSelf());
}

// Never ends by itself, so only stopping its key halts the count; the counter must outlive the
// routine.
Routine Forever(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame{};
    }
}

TEST_F(EngineFixture, MonoSingletonRunsOneRoutinePerKey) {
    LogCapture log;
    MonoSingleton* s = MonoSingleton::Instance();
    EXPECT_EQ(MonoSingleton::Instance(), s);
    int a = 0, b = 0;
    s->RunSync("k", Forever(&a));
    s->RunSync("k", Forever(&b));
    EXPECT_EQ(log.CountContaining("MonoSingleton: Coroutine with key 'k' is already running."), 1);
    Frames(3);
    // One step inside RunSync itself and one in each of the three frames: 1 + 3 = 4.
    EXPECT_EQ(a, 4);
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
    // The Ref goes empty when the object is destroyed, where the raw pointer would be left
    // dangling.
    Ref<SceneObject> extraRef(extra);
    Frame();
    EXPECT_FALSE(extraRef);
    EXPECT_EQ(MonoSingleton::Instance(), s);
}

TEST_F(EngineFixture, MusicFollowsTheStoredSwitch) {
    auto* on = Engine::CreateObject("on");
    auto* off = Engine::CreateObject("off");
    auto* o = Engine::CreateObject("music");
    auto* m = o->AddComponent<MusicManager>();
    m->music_on = on;
    m->music_off = off;
    // Checked before any frame runs, so the default is written as the component is added.
    EXPECT_EQ(Settings::GetInt(StoredData::music, -1), 1) << "absent means on, and is written";
    Frames(2);
    EXPECT_EQ(Audio::MasterVolume(), 1.f);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    m->setMusic(0);
    Frame();
    EXPECT_EQ(Audio::MasterVolume(), 0.f);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    Settings::SetInt(StoredData::music, 5);  // neither: nothing changes
    Frame();
    // With 5 stored, the objects keep the state that 0 gave them.
    EXPECT_TRUE(off->activeSelf());
    Audio::SetMasterVolume(1.f);
}

TEST_F(EngineFixture, MigrationUpgradesOnlyOldInstalls) {
    Engine::CreateObject("m1")->AddComponent<Migration>();
    // Without the old marker nothing is written, so a new install gets no launch count from here.
    EXPECT_FALSE(Settings::HasKey(StoredData::Brassfen_AppLaunchCount));
    Settings::SetString(StoredData::first_launch, "yes");
    Engine::CreateObject("m2")->AddComponent<Migration>();
    EXPECT_EQ(Settings::GetInt(StoredData::Brassfen_AppLaunchCount), 2);
    EXPECT_FALSE(Settings::HasKey(StoredData::first_launch));
}

TEST(StoredDataTest, KeyFamiliesAndEncodings) {
    Settings::UseMemory();
    // The families differ in whether an underscore stands before the number; these texts are the
    // keys of saved data, and changing one would orphan the stored value.
    EXPECT_EQ(StoredData::ColorForLevel(3), "PLAYER_PREFS_COLOR_FOR_LEVEL3");
    EXPECT_EQ(StoredData::ColorShadowForLevel(3), "PLAYER_PREFS_COLORSHADOW_FOR_LEVEL3");
    EXPECT_EQ(StoredData::BestForLevel(3), "PLAYER_PREFS_BEST_FOR_LEVEL_3");
    EXPECT_EQ(StoredData::UnlockedLevel(2), "PLAYER_PREFS_UNLOCKED_LEVEL_2");
    EXPECT_EQ(StoredData::LevelGameCount(4), "PLAYER_PREFS_LEVEL_GAME_COUNT_4");
    EXPECT_EQ(StoredData::UnlockedSkin("CUBE"), "UNLOCKED_SKIN_CUBE");
    EXPECT_EQ(StoredData::AchievementValidated("KillXPlayer10"), "KillXPlayer10_v");

    struct {
        int stored;
        bool reads;
    } flags[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (auto f : flags) {
        Settings::SetInt("flag", f.stored);
        // Only exactly 1 reads as true. The fallback is true, so the false results prove that it
        // is not used while the key exists.
        EXPECT_EQ(StoredData::GetFlag("flag", true), f.reads) << f.stored;
    }
    Settings::DeleteKey("flag");
    EXPECT_TRUE(StoredData::GetFlag("flag", true));
    Settings::SetString("flag", "1");  // a text is not a flag
    EXPECT_FALSE(StoredData::GetFlag("flag", true));

    StoredData::SetColor("c", Color(1.f, 0.5f, 0.f, 0.3f));
    // 0.5 * 255 = 127.5 is stored as 128, hex 80; the alpha of 0.3 has no place in the six digits.
    EXPECT_EQ(Settings::GetString("c"), "FF8000");
    EXPECT_EQ(*StoredData::GetColor("c"), Color::FromBytes(255, 128, 0));
    EXPECT_FALSE(StoredData::GetColor("none"));

    long long t = 1798000000;  // 2026-12-23 UTC or thereabouts
    auto shortBack = StoredData::ParseDate(StoredData::FormatShortDate(t));
    ASSERT_TRUE(shortBack);
    // The short form keeps the day only: 1798000000 % 86400 = 16000, so midnight is 1797984000.
    EXPECT_EQ(*shortBack, t - t % 86400);
    EXPECT_EQ(StoredData::ParseDate(StoredData::FormatDateTime(t)), t);
    EXPECT_FALSE(StoredData::ParseDate("yesterday"));
    Settings::UseMemory();
}

}  // namespace

#include "core/DestroyParticlesOnComplete.h"
#include "core/DisableParticlesOnComplete.h"
#include "platform/render/ParticleSystem.h"

namespace {

TEST_F(EngineFixture, ParticleEffectsEndAfterTheirMainDuration) {
    auto* pooled = Engine::CreateObject("pooled");
    pooled->SetActive(false);
    pooled->AddComponent<ParticleSystem>()->main.duration = 0.5f;
    pooled->AddComponent<DisableParticlesOnComplete>();
    // Everything was added while the object was off, so the wait starts here with the duration
    // already set.
    pooled->SetActive(true);
    Frames(20);
    pooled->SetActive(false);  // re-enabling restarts the wait from zero
    pooled->SetActive(true);
    // 45 frames have passed in all, more than the 30 of the 0.5 s duration, but only 25 since the
    // restart. Seven more make 32 and end it.
    Frames(25);
    EXPECT_TRUE(pooled->activeSelf());
    Frames(7);
    EXPECT_FALSE(pooled->activeSelf());

    auto* once = Engine::CreateObject("once");
    once->AddComponent<ParticleSystem>()->main.duration = 0.25f;
    once->AddComponent<DestroyParticlesOnComplete>();
    Ref<SceneObject> ref(once);
    // 0.25 s is 15 frames: the object is still there after 14 and gone after 17.
    Frames(14);
    EXPECT_TRUE(ref);
    Frames(3);
    EXPECT_FALSE(ref);
}

}  // namespace
