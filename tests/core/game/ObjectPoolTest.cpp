/*
 * Exercises the object pool through the order in which it hands objects out. A pool is built from
 * a template, asked for objects until it has to grow, then freed and asked again. An object counts
 * as taken while it is active, so switching objects on and off is what drives the search.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/ObjectPool.h"
#include "tests/support/EngineFixture.h"

namespace {

using ObjectPoolTest = EngineFixture;

Template Piece() {
    return [](Transform* parent) { return Engine::CreateObject("piece", parent); };
}

// The fields are filled inside the template because Awake waits until the tree is built; it then
// sees the prefab, the growth size and any prefilled objects.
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

int IndexIn(ObjectPool* pool, SceneObject* o) {
    for (size_t i = 0; i < pool->m_pool.size(); ++i)
        if (pool->m_pool[i].get() == o) return static_cast<int>(i);
    return -1;
}

TEST_F(ObjectPoolTest, HandsOutInTurnAndGrowsWhenFull) {
    ObjectPool* pool = MakePool(24);
    EXPECT_EQ(pool->m_pool.size(), 24u);
    std::vector<SceneObject*> first;
    for (int i = 0; i < 24; ++i) {
        SceneObject* o = pool->GetNext();
        ASSERT_EQ(IndexIn(pool, o), i);
        EXPECT_TRUE(o->activeSelf());
        EXPECT_EQ(o->transform()->parent(), pool->transform());
        first.push_back(o);
    }
    SceneObject* grown = pool->GetNext();  // 23 probes find nothing free
    EXPECT_EQ(pool->m_pool.size(), 48u);
    EXPECT_EQ(std::find(first.begin(), first.end(), grown), first.end());
    EXPECT_TRUE(grown->activeSelf());

    // Everything freed again: the next one is the object after the last handed out, and the pool
    // does not grow.
    pool->ResetAll();
    for (SceneObject* o : first) EXPECT_FALSE(o->activeSelf());
    int last = IndexIn(pool, grown);
    // The modulo covers a last index of 47, whose successor is (47 + 1) % 48 = 0.
    EXPECT_EQ(IndexIn(pool, pool->GetNext()), (last + 1) % 48);
    EXPECT_EQ(pool->m_pool.size(), 48u);
}

TEST_F(ObjectPoolTest, APoolOfOneGrowsBeforeLookingForAFreeObject) {
    auto* lone = Engine::CreateObject("lone");
    lone->SetActive(false);
    ObjectPool* pool = MakePool(0, {lone});  // editor-filled with one object, no growth on creation
    EXPECT_EQ(pool->m_pool.size(), 1u);
    pool->reallocationSize = 2;
    SceneObject* o = pool->GetNext();
    EXPECT_EQ(pool->m_pool.size(), 3u) << "size 1 makes no probe at all: it grows first";
    EXPECT_EQ(o, lone) << "then the first probe lands on the first object";
    // Growth adds its objects switched off, so the two new ones stay free.
    EXPECT_FALSE(pool->m_pool[1]->activeSelf());
}

}  // namespace
