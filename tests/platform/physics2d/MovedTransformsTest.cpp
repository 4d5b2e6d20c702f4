// The world syncs only the colliders whose transforms moved; every way of moving one, directly or
// through the hierarchy, must reach queries made right after it.
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/physics2d/PhysicsTestKit.h"

namespace {

using Strings = std::vector<std::string>;

class MovedTransformsTest : public PhysicsFixture {
protected:
    // grand (0,0) > parent (0,0) > child (5,0) with a circle of radius 0.5, and a bystander
    // circle at (-5,0) on a root object; plus an empty root `other` at (0,0).
    void SetUp() override {
        PhysicsFixture::SetUp();
        Build();
    }
    void Build() {
        grand = Make("grand");
        parent = Make("parent");
        parent->transform()->SetParent(grand->transform(), false);
        child = Make("child");
        child->transform()->SetParent(parent->transform(), false);
        child->transform()->SetLocalPosition({5, 0, 0});
        child->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        other = Make("other");
        Make("bystander", {-5, 0})->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    }
    static Strings At(Vector2 p) { return Names(Physics2D::OverlapPointAll(p)); }

public:
    SceneObject *grand = nullptr, *parent = nullptr, *child = nullptr, *other = nullptr;
};

TEST_F(MovedTransformsTest, QueriesRightAfterAMoveSeeIt) {
    struct Case {
        const char* what;
        std::function<void(MovedTransformsTest&)> move;
        Vector2 now;
        Vector2 before{5, 0};  // where it no longer is
    };
    const Case cases[] = {
        {"the collider's own object",
         [](auto& t) {
             t.child->transform()->SetLocalPosition({7, 0, 0});
         },
         {7, 0}},
        {"its parent",
         [](auto& t) {
             t.parent->transform()->SetLocalPosition({0, 3, 0});
         },
         {5, 3}},
        {"its grandparent",
         [](auto& t) {
             t.grand->transform()->SetPosition({-2, -2, 0});
         },
         {3, -2}},
        {"a turn above it",
         [](auto& t) { t.grand->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90)); },
         {0, 5}},
        {"a scale above it",
         [](auto& t) {
             t.parent->transform()->SetLocalScale({2, 2, 1});
         },
         {10, 0}},
        {"re-parented under a moved object",
         [](auto& t) {
             t.other->transform()->SetPosition({0, -10, 0});
             t.child->transform()->SetParent(t.other->transform(), false);
         },
         {5, -10}},
        {"its parent re-parented",
         [](auto& t) {
             t.other->transform()->SetPosition({20, 0, 0});
             t.parent->transform()->SetParent(t.other->transform(), false);
         },
         {25, 0}},
        {"detached from its parent",
         [](auto& t) {
             t.parent->transform()->SetLocalPosition({0, 3, 0});
             EXPECT_EQ(At({5, 3}), (Strings{"child"}));
             t.child->transform()->SetParent(nullptr, false);
         },
         {5, 0},
         {5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsFixture::SetUp();
        Build();
        ASSERT_EQ(At({5, 0}), (Strings{"child"}));  // synced, nothing left to pick up
        c.move(*this);
        EXPECT_EQ(At(c.now), (Strings{"child"}));
        auto hits = Physics2D::Raycast(c.now + Vector2{0, 5}, {0, -1}, 10.f);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].collider, child->GetComponent<CircleCollider2D>());
        EXPECT_TRUE(At(c.before).empty());
        EXPECT_EQ(At({-5, 0}), (Strings{"bystander"}));
        // A second move in the same frame, after the world has synced the first.
        Transform* top = child->transform()->root();
        top->SetPosition(top->position() + Vector3{0, 100, 0});
        EXPECT_EQ(At(c.now + Vector2{0, 100}), (Strings{"child"}));
        Frame();
        EXPECT_EQ(At(c.now + Vector2{0, 100}), (Strings{"child"}));
    }
}

TEST_F(MovedTransformsTest, WithoutAutoSyncQueriesWaitForTheSync) {
    Physics2D::SetAutoSyncTransforms(false);
    parent->transform()->SetLocalPosition({0, 3, 0});
    EXPECT_EQ(At({5, 0}), (Strings{"child"}));
    Physics2D::SyncTransforms();
    EXPECT_EQ(At({5, 3}), (Strings{"child"}));
    grand->transform()->SetLocalPosition({1, 0, 0});
    Frame();  // the step syncs whatever the setting
    EXPECT_EQ(At({6, 3}), (Strings{"child"}));
}

// Colliders that come, go and come back keep the bookkeeping of what to watch right.
TEST_F(MovedTransformsTest, CollidersSwitchedOffOrDestroyedLeaveNothingBehind) {
    auto* circle = child->GetComponent<CircleCollider2D>();
    circle->SetEnabled(false);
    parent->transform()->SetLocalPosition({0, 3, 0});
    EXPECT_TRUE(At({5, 3}).empty());
    circle->SetEnabled(true);
    EXPECT_EQ(At({5, 3}), (Strings{"child"}));
    grand->transform()->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(At({6, 3}), (Strings{"child"}));
    // Moved, then destroyed before the world looked: the queue must not keep the freed transform.
    child->transform()->SetLocalPosition({9, 9, 0});
    Engine::Destroy(child);
    Frame();
    grand->transform()->SetLocalPosition({2, 0, 0});
    parent->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    grand->transform()->SetLocalPosition({4, 0, 0});
    EXPECT_EQ(At({4, 3}), (Strings{"parent"}));
    Frames(2);
    EXPECT_EQ(At({4, 3}), (Strings{"parent"}));
}

// A body the collider moves with is found again when bodies change, with no move at all.
TEST_F(MovedTransformsTest, BodiesAddedAboveAStillColliderAreFound) {
    auto* circle = child->GetComponent<CircleCollider2D>();
    EXPECT_EQ(circle->attachedRigidbody(), nullptr);
    auto* body = grand->AddComponent<Rigidbody2D>();
    body->bodyType = RigidbodyType2D::Kinematic;
    body->SetSimulated(false);
    EXPECT_TRUE(At({5, 0}).empty());  // a body that is not simulated leaves its colliders out
    body->SetSimulated(true);
    EXPECT_EQ(At({5, 0}), (Strings{"child"}));
    body->velocity = {60, 0};
    Frame();
    EXPECT_EQ(At({6, 0}), (Strings{"child"}));
}

}  // namespace
