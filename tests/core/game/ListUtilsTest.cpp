/*
 * Checks the helper that destroys everything in a list and then empties it, for lists of handles
 * and of raw pointers. Marker components write their object's name to a shared log when destroyed,
 * which shows both what went and in which order.
 */
#include "core/ListUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "tests/support/EngineFixture.h"

namespace {

// Points at the running test's log, and is null between tests so that a late OnDestroy writes
// nowhere.
std::vector<std::string>* gDestroyed = nullptr;

class Marker : public Component {
public:
    void OnDestroy() override {
        if (gDestroyed) gDestroyed->push_back(gameObject()->name);
    }
};

class ListUtilsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        gDestroyed = &_destroyed;
    }
    void TearDown() override {
        // The base teardown comes first because markers destroyed by it may still write to the
        // log; only then is the pointer cleared.
        EngineFixture::TearDown();
        gDestroyed = nullptr;
    }
    Marker* Make(const std::string& name) { return Engine::CreateObject(name)->AddComponent<Marker>(); }
    std::vector<std::string> _destroyed;
};

TEST_F(ListUtilsTest, DestroysEveryObjectInListOrderAndEmptiesTheList) {
    std::vector<Ref<Marker>> list = {Make("a"), Make("b"), Make("c")};
    // A second handle outside the list, used to see that the object itself is gone and not just
    // its entry.
    Ref<Marker> b = list[1];
    ListUtils::ClearAndDestroy(list);
    EXPECT_TRUE(list.empty());
    // Destruction is only complete after a frame, so the log is read afterwards.
    Frame();
    EXPECT_EQ(_destroyed, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(b);
    EXPECT_EQ(Engine::Find("b"), nullptr);
}

TEST_F(ListUtilsTest, PassesOverElementsAlreadyGone) {
    Marker* gone = Make("gone");
    std::vector<Ref<Marker>> list = {Make("kept"), gone, nullptr};
    Engine::Destroy(gone->gameObject());
    Frame();
    // Drops the entry logged for "gone", so that only what ClearAndDestroy destroys is counted.
    _destroyed.clear();
    ListUtils::ClearAndDestroy(list);
    Frame();
    EXPECT_EQ(_destroyed, (std::vector<std::string>{"kept"}));
    EXPECT_TRUE(list.empty());
}

TEST_F(ListUtilsTest, WorksOnAListOfLiveComponents) {
    // Raw pointers cannot tell that their object has died, so this list holds only live components
    // and a null, which is skipped.
    std::vector<Marker*> list = {Make("x"), nullptr, Make("y")};
    ListUtils::ClearAndDestroy(list);
    Frame();
    EXPECT_EQ(_destroyed, (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(list.empty());
}

}  // namespace
