// Moves are queued for a watcher only where something below is watched, once per transform
// until the queue is taken, and counts follow re-parenting.
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

using Queue = std::vector<Transform*>;

Queue Take() {
    Queue q;
    Transform::TakeMoved(q);
    return q;
}

TEST_F(EngineFixture, MovesAreQueuedOnlyAboveWatchedTransforms) {
    Transform* root = Engine::CreateObject("root")->transform();
    Transform* arm = Engine::CreateObject("arm", root)->transform();
    Transform* hand = Engine::CreateObject("hand", arm)->transform();
    Transform* loose = Engine::CreateObject("loose", root)->transform();
    Transform* elsewhere = Engine::CreateObject("elsewhere")->transform();
    Take();
    root->SetLocalPosition({1, 0, 0});
    hand->SetLocalScale({2, 2, 2});
    EXPECT_TRUE(Take().empty());  // nothing watched: a UI tree moving costs the watcher nothing

    hand->Watch();
    for (int i = 0; i < 3; ++i) root->SetLocalPosition({1.f + i, 0, 0});
    arm->SetLocalRotation(Quaternion::Euler(0, 0, 30));
    loose->SetLocalPosition({0, 1, 0});  // a sibling branch with nothing watched
    elsewhere->SetLocalPosition({0, 1, 0});
    EXPECT_EQ(Take(), (Queue{root, arm}));
    EXPECT_TRUE(Take().empty());

    std::vector<Transform*> seen;
    root->ForEachWatched([&](Transform* t) { seen.push_back(t); });
    EXPECT_EQ(seen, (Queue{hand}));

    // The watched arm moves to another tree: the old one stops queueing, the new one starts.
    arm->SetParent(elsewhere, false);
    Take();
    root->SetLocalPosition({9, 0, 0});
    elsewhere->SetLocalPosition({9, 0, 0});
    EXPECT_EQ(Take(), (Queue{elsewhere}));
    arm->SetParent(nullptr, true);
    EXPECT_EQ(Take(), (Queue{arm}));
    elsewhere->SetLocalPosition({0, 0, 0});
    EXPECT_TRUE(Take().empty());

    hand->Unwatch();
    arm->SetLocalPosition({3, 0, 0});
    EXPECT_TRUE(Take().empty());
}

// A queued transform that dies is dropped from the queue before its memory goes.
TEST_F(EngineFixture, DestroyedTransformsLeaveTheMoveQueue) {
    Transform* keep = Engine::CreateObject("keep")->transform();
    SceneObject* gone = Engine::CreateObject("gone");
    keep->Watch();
    gone->transform()->Watch();
    keep->SetLocalPosition({1, 0, 0});
    gone->transform()->SetLocalPosition({1, 0, 0});
    Engine::Destroy(gone);
    Frame();
    EXPECT_EQ(Take(), (Queue{keep}));
    keep->Unwatch();
}

}  // namespace
