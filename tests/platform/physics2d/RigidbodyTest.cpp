/*
 * Checks how bodies move in the physics step: velocity, spin, gravity, explicit moves, and the
 * switches that stop them. Each test sets a body up, runs frames of a known length and compares
 * the transform with the distance worked out from speed and time.
 */
#include <gtest/gtest.h>

#include "tests/platform/physics2d/PhysicsTestKit.h"

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, IntegratesPositionAndRotationInThePhysicsStep) {
    SceneObject* o = Make("body", {1, 2});
    o->transform()->SetPosition({1, 2, -15});
    auto* b = o->AddComponent<Rigidbody2D>();
    b->bodyType = RigidbodyType2D::Kinematic;
    b->velocity = {6, -3};
    b->angularVelocity = 90.f;  // degrees per second, anticlockwise
    // Sixty steps make one second, so the body goes from (1, 2) by (6, -3) to (7, -1) and turns 90
    // degrees.
    Frames(60, 1.f / 60.f);
    Vector3 p = o->transform()->position();
    EXPECT_NEAR(p.x, 7.f, 1e-3f);
    EXPECT_NEAR(p.y, -1.f, 1e-3f);
    EXPECT_EQ(p.z, -15.f);  // depth is left alone
    EXPECT_NEAR(b->rotation(), 90.f, 1e-2f);
    Vector3 up = o->transform()->up();
    // After a quarter turn anticlockwise, up points along -x.
    EXPECT_NEAR(up.x, -1.f, 1e-3f);
    EXPECT_NEAR(b->position().x, 7.f, 1e-3f);
}

TEST_F(RigidbodyTest, GravityPullsOnlyDynamicBodies) {
    Physics2D::SetGravity({0.f, -10.f});
    SceneObject* d = Make("dynamic");
    auto* bd = d->AddComponent<Rigidbody2D>();
    SceneObject* k = Make("kinematic");
    k->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    SceneObject* f = Make("floating");
    f->AddComponent<Rigidbody2D>()->gravityScale = 0.f;
    Frames(30, 1.f / 60.f);
    // Half a second at -10 gives -5, and a fall of roughly 1.25.
    EXPECT_NEAR(bd->velocity.y, -5.f, 1e-3f);
    EXPECT_LT(d->transform()->position().y, -1.f);
    EXPECT_EQ(k->transform()->position().y, 0.f);
    EXPECT_EQ(f->transform()->position().y, 0.f);
}

TEST_F(RigidbodyTest, UnsimulatedOrDisabledBodiesStayPut) {
    SceneObject* a = Make("a");
    auto* ba = a->AddComponent<Rigidbody2D>();
    ba->bodyType = RigidbodyType2D::Kinematic;
    ba->velocity = {60, 0};
    ba->SetSimulated(false);
    SceneObject* b = Make("b");
    auto* bb = b->AddComponent<Rigidbody2D>();
    bb->bodyType = RigidbodyType2D::Kinematic;
    bb->velocity = {60, 0};
    bb->SetEnabled(false);
    Frames(5);
    EXPECT_EQ(a->transform()->position().x, 0.f);
    EXPECT_EQ(b->transform()->position().x, 0.f);
    ba->SetSimulated(true);
    Frame();
    // One frame moves it 60 / 60 = 1 unit; the frames spent unsimulated are not made up.
    EXPECT_NEAR(a->transform()->position().x, 1.f, 1e-4f);
}

TEST_F(RigidbodyTest, MovePositionIsSweptLikeAVelocityMove) {
    Edge(Make("trail"), {{0, -5}, {0, 5}}, 0.5f);
    SceneObject* p = Mover("p", {-3, 0});
    // Contact needs |x| of at most 1, so neither -3 nor 3 touches the trail: the enter can come
    // only from the path between them.
    p->GetComponent<Rigidbody2D>()->MovePosition({3, 0});
    Frame();
    EXPECT_EQ(p->transform()->position().x, 3.f);
    EXPECT_EQ(Events(p), (std::vector<std::string>{"+trail"}));
    p->GetComponent<Rigidbody2D>()->MoveRotation(45.f);
    Frame();
    EXPECT_NEAR(p->GetComponent<Rigidbody2D>()->rotation(), 45.f, 1e-3f);
    EXPECT_EQ(p->transform()->position().x, 3.f);  // a move lasts one step
}
