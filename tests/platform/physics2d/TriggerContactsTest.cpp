/*
 * Follows trigger contacts from the physics step to the components that hear them. Tests move,
 * edit, disable or destroy objects, run a frame, then drain the logs and compare the exact list of
 * enters and exits. Because reading a log empties it, each check covers just the frames since the
 * last one, and a bare read serves to discard events. The later tests compare contacts with
 * containment cases, with fresh overlap queries under random edits, and with the loss of a body.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "tests/platform/physics2d/PhysicsTestKit.h"

using Strings = std::vector<std::string>;

class TriggerContactsTest : public PhysicsFixture {};

TEST_F(TriggerContactsTest, EnterOnceWhileOverlappingThenExitWhenApart) {
    SceneObject* zone = Make("zone");
    Polygon(zone, {Square({0, 0}, 5)});
    zone->AddComponent<TriggerLog>();
    SceneObject* p = Mover("p", {-8, 0});
    auto* body = p->GetComponent<Rigidbody2D>();
    body->velocity = {60, 0};  // one unit per frame
    // After two frames the centre is at -6 and the rim at -5.5, still short of the zone's edge at
    // -5.
    Frames(2);
    EXPECT_TRUE(Events(p).empty());
    Frame();  // centre at -5: the circle reaches the edge
    EXPECT_EQ(Events(p), (Strings{"+zone"}));
    EXPECT_EQ(Events(zone), (Strings{"+p"}));
    Frames(10);  // across the zone, still inside at x = 5
    EXPECT_TRUE(Events(p).empty());
    // The centre goes to 7 and the rim to 6.5, clear of the edge at 5.
    Frames(2);
    EXPECT_EQ(Events(p), (Strings{"-zone"}));
    EXPECT_EQ(Events(zone), (Strings{"-p"}));
    EXPECT_TRUE(p->GetComponent<CircleCollider2D>()->IsTouching(zone->GetComponent<Collider2D>()) == false);
}

TEST_F(TriggerContactsTest, ContactsAreDeliveredAfterTheStepBeforeUpdate) {
    // Contacts and updates go into one list, so their order within a frame can be compared as well
    // as their number.
    struct Probe : Component {
        Strings seen;
        void Update() override { seen.push_back("update" + std::to_string(Time::frameCount())); }
        void OnTriggerEnter2D(Collider2D*) override {
            seen.push_back("enter" + std::to_string(Time::frameCount()));
        }
    };
    Polygon(Make("zone"), {Square({0, 0}, 5)});
    SceneObject* p = Mover("p", {0, 0});
    auto* probe = p->AddComponent<Probe>();
    Frames(2);
    // Created overlapping: the first step reports it, before that frame's updates.
    EXPECT_EQ(probe->seen, (Strings{"enter1", "update1", "update2"}));
}

TEST_F(TriggerContactsTest, CrossingAThinTrailInOneFrameIsSeenOnce) {
    SceneObject* trail = Make("trail");
    // Trail and circle radii add up to 1, so they overlap only while |x| is at most 1. The mover
    // starts the frame at -3 and ends it at 2, apart both times, and the contact must come from
    // the path between.
    Edge(trail, {{0, -5}, {0, 5}}, 0.5f);
    auto* trailBody = trail->AddComponent<Rigidbody2D>();
    trailBody->bodyType = RigidbodyType2D::Kinematic;
    trail->AddComponent<TriggerLog>();
    SceneObject* p = Mover("p", {-3, 0});
    p->GetComponent<Rigidbody2D>()->velocity = {300, 0};  // five units per frame: -3 -> 2
    Frame();
    EXPECT_NEAR(p->transform()->position().x, 2.f, 1e-4f);
    EXPECT_EQ(Events(p), (Strings{"+trail"}));
    EXPECT_EQ(Events(trail), (Strings{"+p"}));
    // The enter was reported for a passage already over, so the exit waits for this step. It must
    // still come, or the pair would stay open for good.
    Frame();
    EXPECT_EQ(Events(p), (Strings{"-trail"}));
    EXPECT_EQ(Events(trail), (Strings{"-p"}));
    Frames(5);
    EXPECT_TRUE(Events(p).empty());
}

TEST_F(TriggerContactsTest, FastCirclesMeetOnlyWhenTogetherInTime) {
    // Two movers whose paths cross, but one passes the crossing before the other gets there.
    SceneObject* a = Mover("a", {-3, 0}, 0.25f);
    SceneObject* b = Mover("b", {0, -1}, 0.25f);
    a->GetComponent<Rigidbody2D>()->velocity = {360, 0};  // -3 -> 3 in one frame, at the origin half-way
    b->GetComponent<Rigidbody2D>()->velocity = {0, 360};  // -1 -> 5, at the origin a sixth of the way
    Frame();
    // They are nearest a third of the way through the frame, with a at (-1, 0) and b at (0, 1).
    // That is about 1.41 apart, against radii that add up to 0.5. Testing the two paths without
    // regard to time would report a contact at the origin.
    EXPECT_TRUE(Events(a).empty());
    // Head-on through each other within one frame.
    SceneObject* c = Mover("c", {10, -3}, 0.25f);
    SceneObject* d = Mover("d", {10, 3}, 0.25f);
    // The first pair is stopped so that it plays no part in the next frames.
    a->GetComponent<Rigidbody2D>()->velocity = {};
    b->GetComponent<Rigidbody2D>()->velocity = {};
    c->GetComponent<Rigidbody2D>()->velocity = {0, 360};
    d->GetComponent<Rigidbody2D>()->velocity = {0, -360};
    // They swap places, from 6 apart to 6 apart, and meet only half-way through the frame.
    Frame();
    EXPECT_EQ(Events(c), (Strings{"+d"}));
    Frame();
    EXPECT_EQ(Events(c), (Strings{"-d"}));
}

TEST_F(TriggerContactsTest, TeleportsAreNotSwept) {
    Edge(Make("trail"), {{0, -5}, {0, 5}}, 0.5f);
    SceneObject* p = Mover("p", {-3, 0});
    Frame();
    // This is the same jump over the trail that a body's own move would sweep. Written to the
    // transform it is a change of place without a path, so nothing between -3 and 3 is touched.
    // The frame before it lets the mover settle at its start.
    p->transform()->SetPosition({3, 0, 0});
    Frame();
    EXPECT_TRUE(Events(p).empty());
}

TEST_F(TriggerContactsTest, BodyOnAParentHearsItsChildColliders) {
    SceneObject* parent = Make("parent", {0, 0});
    auto* body = parent->AddComponent<Rigidbody2D>();
    body->bodyType = RigidbodyType2D::Kinematic;
    parent->AddComponent<TriggerLog>();
    SceneObject* child = Make("child");
    child->transform()->SetParent(parent->transform(), false);
    auto* c = child->AddComponent<CircleCollider2D>();
    c->isTrigger = true;
    child->AddComponent<TriggerLog>();
    SceneObject* zone = Make("zone");
    Polygon(zone, {Square({0, 0}, 2)});
    zone->AddComponent<TriggerLog>();
    Frame();
    // The child has no body of its own, so its collider belongs to the nearest one above it.
    EXPECT_EQ(c->attachedRigidbody(), body);
    EXPECT_EQ(Events(child), (Strings{"+zone"}));
    // The contact is told to the collider's object and to the object holding its body. The zone,
    // in turn, is given the child's collider, so it logs "child" and not "parent".
    EXPECT_EQ(Events(parent), (Strings{"+zone"}));
    EXPECT_EQ(Events(zone), (Strings{"+child"}));
    // Only the parent is moved; the child's collider has to follow it out of the zone for the
    // exits to come.
    parent->transform()->SetPosition({10, 0, 0});
    Frame();
    EXPECT_EQ(Events(child), (Strings{"-zone"}));
    EXPECT_EQ(Events(parent), (Strings{"-zone"}));
    EXPECT_EQ(Events(zone), (Strings{"-child"}));
}

TEST_F(TriggerContactsTest, WhoTakesPart) {
    // A pair counts when at least one side has a body, at least one is a trigger, and the two do
    // not share a body. Each row but the second and third breaks just one of these conditions.
    struct Case {
        const char* what;
        bool bodyA, bodyB, triggerA, triggerB, sameBody;
        bool expect;
    } cases[] = {
        {"no body on either side", false, false, true, true, false, false},
        {"one body, one trigger", true, false, false, true, false, true},
        {"both bodies, both triggers", true, true, true, true, false, true},
        {"no trigger in the pair", true, true, false, false, false, false},
        {"two colliders of one body", true, false, true, true, true, false},
    };
    for (const auto& c : cases) {
        // Each case builds its own "a" and "b", so the objects of the previous case have to go
        // first.
        Engine::Reset();
        SceneObject* a = Make("a");
        if (c.bodyA) a->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        auto* ca = a->AddComponent<CircleCollider2D>();
        ca->isTrigger = c.triggerA;
        a->AddComponent<TriggerLog>();
        SceneObject* b = Make("b");
        // In this case b gets no body of its own, so parenting puts both colliders under a's body.
        if (c.sameBody) b->transform()->SetParent(a->transform(), false);
        if (c.bodyB) b->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        auto* cb = b->AddComponent<CircleCollider2D>();
        cb->isTrigger = c.triggerB;
        b->AddComponent<TriggerLog>();
        Frame();
        EXPECT_EQ(!Events(b).empty(), c.expect) << c.what;
    }
}

TEST_F(TriggerContactsTest, DestroyingEitherSideEndsTheContactThatFrame) {
    SceneObject* zone = Make("zone");
    Polygon(zone, {Square({0, 0}, 5)});
    zone->AddComponent<TriggerLog>();
    SceneObject* p = Mover("p", {0, 0});
    Frame();
    EXPECT_EQ(Events(p), (Strings{"+zone"}));
    // Drops the zone's enter, which is not the subject here.
    Events(zone);
    Engine::Destroy(zone);
    Frame();  // the exit goes out in the destroy phase, while the zone still exists
    EXPECT_EQ(Events(p), (Strings{"-zone"}));
    Frames(3);
    EXPECT_TRUE(Events(p).empty());

    SceneObject* zone2 = Make("zone2");
    Polygon(zone2, {Square({0, 0}, 5)});
    zone2->AddComponent<TriggerLog>();
    Frame();
    EXPECT_EQ(Events(zone2), (Strings{"+p"}));
    // Unlike Destroy above, this delivers the exit inside the call: the check follows without a
    // frame between.
    Engine::DestroyImmediate(p);
    EXPECT_EQ(Events(zone2), (Strings{"-p"}));
    Frames(2);
    EXPECT_TRUE(Events(zone2).empty());
}

// The mover rests at the zone's centre throughout, so each event stems from the switch just
// flipped and not from movement.
TEST_F(TriggerContactsTest, DeactivatingOrDisablingEndsTheContactAtTheNextStep) {
    SceneObject* zone = Make("zone");
    auto* poly = Polygon(zone, {Square({0, 0}, 5)});
    zone->AddComponent<TriggerLog>();
    SceneObject* p = Mover("p", {0, 0});
    Frame();
    Events(p);
    Events(zone);

    zone->SetActive(false);
    EXPECT_TRUE(Events(p).empty());  // buffered: nothing runs inside SetActive
    Frame();
    EXPECT_EQ(Events(p), (Strings{"-zone"}));
    EXPECT_TRUE(Events(zone).empty());  // an inactive object hears nothing
    zone->SetActive(true);
    Frame();
    EXPECT_EQ(Events(p), (Strings{"+zone"}));
    EXPECT_EQ(Events(zone), (Strings{"+p"}));

    poly->SetEnabled(false);
    Frame();
    EXPECT_EQ(Events(p), (Strings{"-zone"}));
    EXPECT_EQ(Events(zone), (Strings{"-p"}));  // the object is active: it hears its collider's exit
    poly->SetEnabled(true);
    Frame();
    EXPECT_EQ(Events(p), (Strings{"+zone"}));

    // Off and on again within one frame: the contact ends and begins again, in that order.
    poly->SetEnabled(false);
    poly->SetEnabled(true);
    Frame();
    EXPECT_EQ(Events(p), (Strings{"-zone", "+zone"}));

    // A body that stops being simulated takes its colliders out.
    p->GetComponent<Rigidbody2D>()->SetSimulated(false);
    Frame();
    EXPECT_EQ(Events(p), (Strings{"-zone"}));
    p->GetComponent<Rigidbody2D>()->SetSimulated(true);
    Frame();
    EXPECT_EQ(Events(p), (Strings{"+zone"}));
}

TEST_F(TriggerContactsTest, ShapeChangesStartAndEndContacts) {
    SceneObject* zone = Make("zone");
    auto* poly = Polygon(zone, {Square({0, 0}, 1)});
    SceneObject* trailObject = Make("trail");
    // The trail starts without points, which must be accepted and must touch nothing.
    auto* trail = Edge(trailObject, {}, 0.5f);
    SceneObject* p = Mover("p", {10, 0});
    Frame();
    EXPECT_TRUE(Events(p).empty());

    // The new square spans x 5 to 11 and so covers the mover at 10, which has not moved: a contact
    // has to be looked for when a shape changes, not only when a body does.
    poly->SetPoints(Square({8, 0}, 3));  // the zone grows over the participant
    Frame();
    EXPECT_EQ(Events(p), (Strings{"+zone"}));
    poly->SetPoints(Square({0, 0}, 1));  // and is cut back
    Frame();
    EXPECT_EQ(Events(p), (Strings{"-zone"}));

    // A growing trail reaches the participant, then is cleared.
    std::vector<Vector2> pts{{0, 0}};
    // One point is added per frame, so the contact search works on a shape that keeps changing
    // between steps.
    for (int i = 1; i <= 8; ++i) {
        pts.push_back({float(i), 0.f});
        trail->SetPoints(pts);
        Frame();
    }
    EXPECT_TRUE(Events(p).empty());  // ends at x = 8: 10 - 8 > 0.5 + 0.5
    // The gap is now 0.9, less than the 1.0 of the two radii together.
    pts.push_back({9.1f, 0.f});
    trail->SetPoints(pts);
    Frame();
    EXPECT_EQ(Events(p), (Strings{"+trail"}));
    // The trail is emptied and switched off before the same step. Both would end the contact, yet
    // only one exit may be heard.
    trail->SetPoints({});
    trailObject->SetActive(false);
    Frame();
    EXPECT_EQ(Events(p), (Strings{"-trail"}));
}

TEST_F(TriggerContactsTest, LayerMatrixAndLayerChanges) {
    SceneObject* zone = Make("zone", {}, 0);
    Polygon(zone, {Square({0, 0}, 5)});
    SceneObject* p = Mover("p", {0, 0}, 0.5f, 9);
    Physics2D::IgnoreLayerCollision(0, 9);
    // The pair was set as (0, 9) and is read as (9, 0): the order of the layers makes no
    // difference. The mask of layer 9 accordingly has bit 0 cleared.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 0));
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(9) & 1, 0);
    Frame();
    EXPECT_TRUE(Events(p).empty());
    // Queries ignore the matrix: they filter by their own mask.
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 2u);
    Physics2D::IgnoreLayerCollision(0, 9, false);
    // Nothing has moved since the pair was ignored, so the step must notice the change of the
    // matrix by itself.
    Frame();
    EXPECT_EQ(Events(p), (Strings{"+zone"}));
    Physics2D::IgnoreLayerCollision(9, 0, true);
    Frame();
    EXPECT_EQ(Events(p), (Strings{"-zone"}));
    // Layers 0 and 11 were never set to ignore each other, so changing the layer alone is enough
    // to start the contact again, while 0 and 9 stay ignored.
    p->layer = 11;
    Frame();
    EXPECT_EQ(Events(p), (Strings{"+zone"}));
    Physics2D::IgnoreLayerCollision(11, 11);  // same-layer pairs can be switched off too
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(11, 11));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, 11));
}

TEST_F(TriggerContactsTest, HandlersMayDestroyAndDisableDuringDelivery) {
    // The first zone's handler destroys the second zone before its own enter is delivered.
    struct Killer : Component {
        Ref<SceneObject> victim;
        void OnTriggerEnter2D(Collider2D*) override {
            if (victim) Engine::DestroyImmediate(victim.get());
        }
    };
    SceneObject* z1 = Make("z1");
    Polygon(z1, {Square({0, 0}, 5)});
    SceneObject* z2 = Make("z2");
    Polygon(z2, {Square({0, 0}, 5)});
    z1->AddComponent<Killer>()->victim = z2;
    SceneObject* p = Mover("p", {0, 0});
    Frame();
    Strings e = Events(p);
    // Either z2 was never announced, or it was announced and then ended: never a lone enter.
    EXPECT_EQ(std::count(e.begin(), e.end(), "+z2"), std::count(e.begin(), e.end(), "-z2"));
    // Removing z2 in the middle of delivery must not cost the mover its contact with z1.
    EXPECT_NE(std::find(e.begin(), e.end(), "+z1"), e.end());
    Frames(2);
    EXPECT_TRUE(Events(p).empty());
}

// One solid wholly inside another, boundaries far apart: the contact still counts, except inside a hole.
TEST_F(TriggerContactsTest, ContainmentWithoutTouchingBoundaries) {
    // Builds a circle-like outline of n short edges. With 200 points at radius 2 an edge is about
    // 0.06 long, so the shapes have many segments, none of them near the other shape's boundary.
    auto disc = [](Vector2 c, float r, int n) {
        std::vector<Vector2> pts;
        for (int i = 0; i < n; ++i) {
            float a = 6.2831853f * i / n;
            pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        return pts;
    };
    // The radius grows by 0.05 per point to 59 * 0.05 = 2.95. With the edge radius of 0.2 the
    // spiral stays within 3.15 of the origin, well inside both the square of half side 8 and the
    // hole of radius 6.
    std::vector<Vector2> spiral;
    for (int i = 0; i < 60; ++i)
        spiral.push_back({0.05f * i * std::cos(0.3f * i), 0.05f * i * std::sin(0.3f * i)});
    using Build = std::function<void(SceneObject*)>;
    // Each builder adds one collider to the object it is given. Builders that capture do so by
    // reference, so `disc` and `spiral` have to outlive the table, as they do within this test.
    struct Case {
        const char* what;
        Build a, b;
        bool expect;
    } cases[] = {
        {"detailed polygon inside a box",
         [&](SceneObject* o) {
             Polygon(o, {disc({0, 0}, 2, 200)});
         },
         [](SceneObject* o) {
             o->AddComponent<BoxCollider2D>()->SetSize({10, 10});
         },
         true},
        {"box inside a detailed polygon",
         [](SceneObject* o) {
             o->AddComponent<BoxCollider2D>()->SetSize({1, 1});
         },
         [&](SceneObject* o) {
             Polygon(o, {disc({0, 0}, 5, 200)});
         },
         true},
        {"trail inside a zone", [&](SceneObject* o) { Edge(o, spiral, 0.2f); },
         [](SceneObject* o) {
             Polygon(o, {Square({0, 0}, 8)});
         },
         true},
        {"zone inside a trail's capsule",
         [](SceneObject* o) {
             Polygon(o, {Square({0, 0}, 0.5f)});
         },
         [](SceneObject* o) {
             // The capsule reaches 3 from its segment, while the square's corners are only about
             // 0.71 from the origin. The whole zone is covered although no outline comes near
             // another.
             Edge(o, {{-1, 0}, {1, 0}}, 3.f);
         },
         true},
        {"detailed polygon in a ring's hole",
         [&](SceneObject* o) {
             Polygon(o, {disc({0, 0}, 2, 200)});
         },
         [&](SceneObject* o) {
             // The disc of radius 2 lies in a hole of radius 6. A test that looked only at the
             // outer outline would wrongly call this contact.
             Polygon(o, {disc({0, 0}, 10, 300), disc({0, 0}, 6, 300)});
         },
         false},
        {"ring around a box",
         [&](SceneObject* o) {
             Polygon(o, {disc({0, 0}, 10, 300), disc({0, 0}, 6, 300)});
         },
         [](SceneObject* o) {
             o->AddComponent<BoxCollider2D>()->SetSize({1, 1});
         },
         false},
        {"box on a ring's island",
         [&](SceneObject* o) {
             o->AddComponent<BoxCollider2D>()->SetSize({1, 1});
         },
         [&](SceneObject* o) {
             // Solid from radius 6 to 10, empty from 3 to 6, and solid again within 3, where the
             // box sits.
             Polygon(o, {disc({0, 0}, 10, 300), disc({0, 0}, 6, 300), disc({0, 0}, 3, 100)});
         },
         true},
        {"trail in a ring's hole", [&](SceneObject* o) { Edge(o, spiral, 0.2f); },
         [&](SceneObject* o) {
             Polygon(o, {disc({0, 0}, 10, 300), disc({0, 0}, 6, 300)});
         },
         false},
    };
    for (const auto& c : cases) {
        Engine::Reset();
        SceneObject* a = Make("a");
        a->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        c.a(a);
        // The builders add different collider types, so the collider is fetched through the base
        // class and made a trigger here. With the body above, side a meets the conditions for a
        // contact alone, whatever b's builder sets.
        a->GetComponent<Collider2D>()->isTrigger = true;
        SceneObject* b = Make("b");
        c.b(b);
        // One step is needed for the pair to be found before IsTouching is asked.
        Frame();
        EXPECT_EQ(a->GetComponent<Collider2D>()->IsTouching(b->GetComponent<Collider2D>()), c.expect)
            << c.what;
    }
}

// Trails grow, shrink, jump and vanish at random; after every step the reported contacts must
// be what a fresh query finds, and every object must hear enters and exits strictly in turn.
TEST_F(TriggerContactsTest, ContactsMatchFreshQueriesUnderRandomEdits) {
    // The seed is fixed, so a failing step number leads to the same edits on the next run.
    RandomSource rng(99);
    struct Probe {
        SceneObject* object;
        Collider2D* collider;
        // Keeps the shape beside the object so that the same area can be queried later. For a
        // circle, size.x holds the radius and size.y is unused.
        bool box;
        Vector2 at, size;
    };
    std::vector<Probe> probes;
    for (int i = 0; i < 12; ++i) {
        Vector2 at{rng.Range(-8.f, 8.f), rng.Range(-8.f, 8.f)};
        SceneObject* o = Make("probe" + std::to_string(i), at);
        o->AddComponent<TriggerLog>();
        // Odd probes are boxes and even ones circles. They have no body and never move, so two
        // probes never form a contact and each event concerns a trail.
        if (i % 2) {
            auto* b = o->AddComponent<BoxCollider2D>();
            b->SetSize({rng.Range(0.2f, 2.f), rng.Range(0.2f, 2.f)});
            probes.push_back({o, b, true, at, b->size()});
        } else {
            auto* c = o->AddComponent<CircleCollider2D>();
            c->SetRadius(rng.Range(0.1f, 1.f));
            probes.push_back({o, c, false, at, {c->radius(), 0.f}});
        }
    }
    std::vector<EdgeCollider2D*> trails;
    std::vector<std::vector<Vector2>> points(3);
    for (int t = 0; t < 3; ++t) {
        SceneObject* o = Make("trail" + std::to_string(t));
        // The body makes the trail eligible for contacts. Its velocity is never set, so nothing is
        // swept, and contacts depend only on where the shapes are at the step, as a query's answer
        // does.
        o->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        o->AddComponent<TriggerLog>();
        trails.push_back(Edge(o, {}, 0.3f));
    }
    std::map<std::string, int> balance;  // receiver|other -> open contacts
    auto record = [&](SceneObject* o) {
        for (auto& e : Events(o)) {
            // The key joins receiver and other, such as "probe3|trail1", after the sign is cut
            // off. A new key starts at 0, so a first exit gives -1 and a repeated enter gives 2,
            // and both fail below.
            int& open = balance[o->name + "|" + e.substr(1)];
            open += e[0] == '+' ? 1 : -1;
            // A failed ASSERT leaves only this lambda, so the test goes on with the next object.
            ASSERT_TRUE(open == 0 || open == 1) << o->name << " heard " << e << " out of turn";
        }
    };
    for (int step = 0; step < 400; ++step) {
        // Used as an index into three trails, so the upper end of the integer Range is not
        // included.
        int t = rng.Range(0, 3);
        auto& pts = points[t];
        switch (rng.Range(0, 10)) {
            case 0:
                pts.clear();
                break;
            case 1:
                // The size check keeps at least three points here and two in the next case, and it
                // stops the subtraction there from wrapping below zero.
                if (pts.size() > 4) pts.erase(pts.begin(), pts.begin() + 2);
                break;
            case 2:
                if (pts.size() > 4) pts.resize(pts.size() - 3);
                break;
            case 3:
                if (pts.size() > 6)
                    pts[pts.size() / 2] += Vector2{rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f)};
                break;
            case 4:
                // The trail jumps by its transform, so it must not report probes passed on the
                // way, which the query below would not find.
                trails[t]->transform()->SetPosition({rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f), 0.f});
                break;
            case 5:
                // Points may still be edited while the trail is inactive, since SetPoints runs
                // after the switch. Once active again, it must be found with its latest shape.
                trails[t]->gameObject()->SetActive(!trails[t]->gameObject()->activeSelf());
                break;
            default:
                // Growing is the most frequent edit: it adds one to three points, each at most 0.8
                // per axis from the last, or starts an empty trail at a random place.
                for (int k = rng.Range(1, 4); k > 0; --k) {
                    Vector2 last =
                        pts.empty() ? Vector2{rng.Range(-8.f, 8.f), rng.Range(-8.f, 8.f)} : pts.back();
                    pts.push_back(last + Vector2{rng.Range(-0.8f, 0.8f), rng.Range(-0.8f, 0.8f)});
                }
        }
        // Points are set on every step, even when the edit left them unchanged, so setting equal
        // points must not upset open contacts.
        trails[t]->SetPoints(pts);
        Frame();
        for (auto& p : probes) record(p.object);
        // (Only the probes stay active throughout; a deactivated trail rightly misses its exits.)
        for (auto* tr : trails) {
            for (auto& p : probes) {
                // The query looks at the scene afresh, without the contact state kept between
                // steps, and so shows a contact that the step failed to start or to end.
                auto found = p.box ? Physics2D::OverlapBoxAll(p.at, p.size, 0.f)
                                   : Physics2D::OverlapCircleAll(p.at, p.size.x);
                bool expect = std::find(found.begin(), found.end(), tr) != found.end();
                ASSERT_EQ(tr->IsTouching(p.collider), expect)
                    << "step " << step << " " << tr->gameObject()->name << " / " << p.object->name;
            }
        }
    }
    // Destroying the trails must close whatever is still open. One frame delivers those exits to
    // the probes, and each balance then has to be back at 0.
    for (auto* tr : trails) Engine::Destroy(tr->gameObject());
    Frame();
    for (auto& p : probes) record(p.object);
    for (auto& [key, open] : balance) EXPECT_EQ(open, 0) << key << " never heard its exit";
}

TEST_F(TriggerContactsTest, LosingTheBodyEndsContactsSafely) {
    SceneObject* zone = Make("zone");
    Polygon(zone, {Square({0, 0}, 5)});
    SceneObject* p = Mover("p", {0, 0});
    auto* circle = p->GetComponent<CircleCollider2D>();
    Frame();
    EXPECT_EQ(Events(p), (Strings{"+zone"}));
    // The body goes; at once the collider has none, and the pair (no body left) ends.
    Engine::Destroy(p->GetComponent<Rigidbody2D>());
    Frame();
    EXPECT_EQ(circle->attachedRigidbody(), nullptr);
    circle->SetEnabled(false);  // would touch the old body if anything still held it
    Frame();
    // The log was last read before the body went, so this covers both frames: exactly one exit,
    // with no second one from disabling the collider.
    EXPECT_EQ(Events(p), (Strings{"-zone"}));
    circle->SetEnabled(true);
    // The collider is enabled again and a new body replaces the old one, so the pair qualifies
    // once more and has to begin with a fresh enter.
    p->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    Frame();
    EXPECT_EQ(Events(p), (Strings{"+zone"}));
}
