#include <gtest/gtest.h>

#include "core/MonoSingleton.h"
#include "core/ObjectPool.h"
#include "tests/support/EngineFixture.h"

namespace {

// A pool whose object is switched off has not run Awake yet: its array is still empty while the
// size field holds the editor default. Asking it for an object must grow it, not read past the end.
TEST_F(EngineFixture, PoolAskedBeforeItsAwakeGrowsInsteadOfReadingPastItsArray) {
    auto* holder = Engine::CreateObject("holder");
    holder->SetActive(false);
    auto* pool = Engine::CreateObject("pool", holder->transform())->AddComponent<ObjectPool>();
    pool->m_prefab = [](Transform* parent) { return Engine::CreateObject("piece", parent); };
    ASSERT_TRUE(pool->m_pool.empty());
    SceneObject* o = pool->GetNext();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(pool->m_poolSize, static_cast<int>(pool->m_pool.size()));
}

// Asked for from inside a template build, where Awake is deferred until the tree is built.
TEST_F(EngineFixture, MonoSingletonCreatedDuringATemplateBuildIsReturnedAndSurvivesSceneLoads) {
    MonoSingleton* got = nullptr;
    Template t = [&got](Transform* parent) {
        got = MonoSingleton::Instance();
        return Engine::CreateObject("built", parent);
    };
    Engine::Instantiate(t);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(MonoSingleton::Instance(), got);
    Ref<MonoSingleton> ref(got);
    Engine::RegisterScene("empty-for-singleton", [] {});
    Engine::LoadScene("empty-for-singleton");
    Frame();
    EXPECT_TRUE(ref) << "the singleton's object survives scene loads";
}

}  // namespace
