// A moving circle keeps what it learnt about a zone's outline between steps, and a body change
// looks only at the colliders it concerns. Neither may change a single delivered contact: every
// change that can make a kept answer wrong must be seen at the next step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/physics2d/PhysicsTestKit.h"

namespace {

using Strings = std::vector<std::string>;

// Every contact any object hears, in delivery order, into one shared list.
class SharedLog : public Component {
public:
    Strings* out = nullptr;
    void OnTriggerEnter2D(Collider2D* other) override { Note("+", other); }
    void OnTriggerExit2D(Collider2D* other) override { Note("-", other); }

private:
    void Note(const char* what, Collider2D* other) {
        out->push_back(std::to_string(Time::frameCount()) + " " + gameObject()->name + what +
                       other->gameObject()->name);
    }
};

// A star-ish outline around c, rough enough that movers pass close to its edges.
std::vector<Vector2> Blob(RandomSource& rng, Vector2 c, float size) {
    std::vector<Vector2> out;
    const int n = rng.Range(5, 12);
    for (int i = 0; i < n; ++i) {
        float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        float r = size * rng.Range(0.5f, 1.f);
        out.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
    }
    return out;
}

class ContactReuseTest : public PhysicsFixture {
protected:
    static void Reuse(bool on) { Engine::Service<Physics2DSettings>().reuseClearance = on; }

    // Zones (one with a hole) and wandering circles on bodies; at random, zones are edited, moved,
    // switched off and on, destroyed and made again, movers change layer, lose and regain their
    // body, jump, or change size, and a mover's handler edits a zone and another mover's body in
    // the middle of the step's deliveries. Returns every contact heard and the contact count per step.
    static Strings Play(bool reuse) {
        Engine::Reset();
        Physics2D::ResetLayerCollisionMatrix();
        Physics2D::SetGravity({0.f, 0.f});
        Physics2D::IgnoreLayerCollision(0, 3);
        Reuse(reuse);
        RandomSource rng(2024);
        Strings log;
        auto listen = [&](SceneObject* o) { o->AddComponent<SharedLog>()->out = &log; };
        std::vector<SceneObject*> zones;
        auto makeZone = [&](int i) {
            SceneObject* z = Make("zone" + std::to_string(i));
            Vector2 c{rng.Range(-8.f, 8.f), rng.Range(-8.f, 8.f)};
            std::vector<std::vector<Vector2>> paths{Blob(rng, c, rng.Range(3.f, 7.f))};
            if (i == 0) paths.push_back(Blob(rng, c, 1.f));  // a hole
            Polygon(z, paths);
            listen(z);
            return z;
        };
        for (int i = 0; i < 5; ++i) zones.push_back(makeZone(i));
        std::vector<SceneObject*> movers;
        for (int i = 0; i < 8; ++i) {
            SceneObject* m = Mover("m" + std::to_string(i), {rng.Range(-9.f, 9.f), rng.Range(-9.f, 9.f)},
                                   rng.Range(0.2f, 0.8f));
            m->GetComponent<Rigidbody2D>()->velocity = {rng.Range(-9.f, 9.f), rng.Range(-9.f, 9.f)};
            listen(m);
            movers.push_back(m);
        }
        // The meddler: on every enter, flips m1's body and nudges zone1 while deliveries go on.
        struct Meddler : Component {
            std::function<void()> act;
            void OnTriggerEnter2D(Collider2D*) override { act(); }
        };
        movers[0]->AddComponent<Meddler>()->act = [&] {
            if (auto* b = movers[1]->GetComponent<Rigidbody2D>()) b->SetEnabled(!b->enabled());
            if (auto* p = zones[1]->GetComponent<PolygonCollider2D>()) {
                std::vector<Vector2> path = p->GetPath(0);
                path[0] += Vector2{0.7f, 0.3f};
                p->SetPath(0, path);
            }
        };
        for (int step = 0; step < 2000; ++step) {
            for (SceneObject* m : movers) {
                // Bounce inside the board.
                auto* body = m->GetComponent<Rigidbody2D>();
                if (!body) continue;
                Vector3 p = m->transform()->position();
                if ((p.x > 11.f && body->velocity.x > 0.f) || (p.x < -11.f && body->velocity.x < 0.f))
                    body->velocity.x = -body->velocity.x;
                if ((p.y > 11.f && body->velocity.y > 0.f) || (p.y < -11.f && body->velocity.y < 0.f))
                    body->velocity.y = -body->velocity.y;
            }
            SceneObject* z = zones[static_cast<size_t>(rng.Range(0, 5))];
            SceneObject* m = movers[static_cast<size_t>(rng.Range(0, 8))];
            auto* poly = z->GetComponent<PolygonCollider2D>();
            switch (rng.Range(0, 60)) {
                case 0:  // an outline replaced, as a capture does
                    if (poly) poly->SetPath(0, Blob(rng, poly->GetPath(0)[0], rng.Range(2.f, 6.f)));
                    break;
                case 1:  // a zone moved
                    z->transform()->SetPosition({rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f), 0.f});
                    break;
                case 2:
                    z->SetActive(!z->activeSelf());
                    break;
                case 3:
                    if (poly) poly->SetEnabled(!poly->enabled());
                    break;
                case 4:  // a layer the zones' layer ignores, and back
                    m->layer = m->layer == 0 ? 3 : 0;
                    break;
                case 5:
                    if (auto* b = m->GetComponent<Rigidbody2D>()) {
                        Engine::Destroy(b);
                    } else {
                        auto* body = m->AddComponent<Rigidbody2D>();
                        body->bodyType = RigidbodyType2D::Kinematic;
                        body->velocity = {rng.Range(-9.f, 9.f), rng.Range(-9.f, 9.f)};
                    }
                    break;
                case 6:  // a jump, not swept
                    m->transform()->SetPosition({rng.Range(-9.f, 9.f), rng.Range(-9.f, 9.f), 0.f});
                    break;
                case 7:
                    m->GetComponent<CircleCollider2D>()->SetRadius(rng.Range(0.2f, 1.2f));
                    break;
                case 8:  // a zone gone, and another made
                    if (z != zones[1]) {
                        size_t i =
                            static_cast<size_t>(std::find(zones.begin(), zones.end(), z) - zones.begin());
                        Engine::Destroy(z);
                        zones[i] = makeZone(static_cast<int>(i) + 10 * step);
                    }
                    break;
                case 9:  // the layer matrix itself
                    Physics2D::IgnoreLayerCollision(0, 3, !Physics2D::GetIgnoreLayerCollision(0, 3));
                    break;
                case 10:
                    if (auto* b = m->GetComponent<Rigidbody2D>()) b->SetSimulated(!b->simulated());
                    break;
                default:
                    break;
            }
            Engine::Step(kStep);
            log.push_back("step " + std::to_string(step) + " contacts " +
                          std::to_string(Engine::Service<Physics2DWorld>().contactCount()));
        }
        Engine::Reset();
        return log;
    }
};

TEST_F(ContactReuseTest, KeptAnswersDeliverExactlyWhatFullTestsDeliver) {
    Strings full = Play(false);
    Strings reused = Play(true);
    size_t heard = 0;
    for (const std::string& line : full) heard += line.rfind("step ", 0) != 0;
    ASSERT_GT(heard, 200u);  // the scenario really makes and ends contacts
    ASSERT_EQ(full.size(), reused.size());
    for (size_t i = 0; i < full.size(); ++i) ASSERT_EQ(full[i], reused[i]) << "line " << i;
}

// A mover drifting slowly in the solid of a U-shaped zone, or in its notch (inside the zone's
// box, so the pair is tested every step), answers from what it kept; each change below must still
// be seen at the very next step.
TEST_F(ContactReuseTest, EveryChangeThatCanMatterIsSeenAtTheNextStep) {
    const std::vector<Vector2> u{{-5, -5}, {5, -5}, {5, 5}, {2, 5}, {2, -1}, {-2, -1}, {-2, 5}, {-5, 5}};
    const std::vector<Vector2> deepNotch{{-5, -5},   {5, -5},     {5, 5},  {2, 5},
                                         {2, -4.8f}, {-2, -4.8f}, {-2, 5}, {-5, 5}};
    const Vector2 solid{0, -3}, notch{0, 3};
    struct Case {
        const char* what;
        Vector2 start;  // the mover drifts right from here at one unit a second
        std::function<void(SceneObject* zone, SceneObject* mover)> change;
        Strings expected;  // heard at the next step
    };
    auto poly = [](SceneObject* zone) { return zone->GetComponent<PolygonCollider2D>(); };
    const Case cases[] = {
        {"outline changed to leave it in a notch",
         solid,
         [&](SceneObject* z, SceneObject*) { poly(z)->SetPath(0, deepNotch); },
         {"-zone"}},
        {"outline changed to cover it",
         notch,
         [&](SceneObject* z, SceneObject*) {
             poly(z)->SetPath(0, Square({0, 0}, 5));
         },
         {"+zone"}},
        {"zone moved to put it in the notch",
         solid,
         [](SceneObject* z, SceneObject*) {
             z->transform()->SetPosition({0, -3, 0});
         },
         {"-zone"}},
        {"zone moved to put it in the solid",
         notch,
         [](SceneObject* z, SceneObject*) {
             z->transform()->SetPosition({4, 0, 0});
         },
         {"+zone"}},
        {"zone turned a little",
         notch,
         [](SceneObject* z, SceneObject*) {
             z->transform()->SetEulerAngles({0, 0, 60});
         },
         {"+zone"}},
        {"zone switched off",
         solid,
         [&](SceneObject* z, SceneObject*) { poly(z)->SetEnabled(false); },
         {"-zone"}},
        {"zone switched off and on in one frame",
         solid,
         [&](SceneObject* z, SceneObject*) {
             poly(z)->SetEnabled(false);
             poly(z)->SetEnabled(true);
         },
         {"-zone", "+zone"}},
        {"mover moved to an ignored layer",
         solid,
         [](SceneObject*, SceneObject* m) { m->layer = 3; },
         {"-zone"}},
        {"mover's body switched off",
         solid,
         [](SceneObject*, SceneObject* m) { m->GetComponent<Rigidbody2D>()->SetEnabled(false); },
         {"-zone"}},
        {"mover's body no longer simulated",
         solid,
         [](SceneObject*, SceneObject* m) { m->GetComponent<Rigidbody2D>()->SetSimulated(false); },
         {"-zone"}},
        {"mover jumps into the notch",
         solid,
         [&](SceneObject*, SceneObject* m) {
             m->transform()->SetPosition({notch.x, notch.y, 0});
         },
         {"-zone"}},
        {"mover jumps into the solid",
         notch,
         [&](SceneObject*, SceneObject* m) {
             m->transform()->SetPosition({solid.x, solid.y, 0});
         },
         {"+zone"}},
        {"mover grows to reach the notch's sides",
         notch,
         [](SceneObject*, SceneObject* m) { m->GetComponent<CircleCollider2D>()->SetRadius(2.5f); },
         {"+zone"}},
        {"mover speeds across the notch's side",
         notch,
         [](SceneObject*, SceneObject* m) {
             m->GetComponent<Rigidbody2D>()->velocity = {150, 0};
         },
         {"+zone"}},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Physics2D::ResetLayerCollisionMatrix();
        Physics2D::SetGravity({0.f, 0.f});
        Physics2D::IgnoreLayerCollision(0, 3);
        SceneObject* zone = Make("zone");
        Polygon(zone, {u});
        SceneObject* mover = Mover("mover", c.start, 0.5f);
        mover->GetComponent<Rigidbody2D>()->velocity = {1.f, 0.f};
        Frames(20);
        EXPECT_EQ(Events(mover), c.start.y < 0 ? Strings{"+zone"} : Strings{}) << c.what;
        c.change(zone, mover);
        Frame();
        EXPECT_EQ(Events(mover), c.expected) << c.what;
    }
}

// A body concerns the colliders on its object and below; whichever nearest body a collider
// has after bodies come and go, the contacts follow it.
TEST_F(ContactReuseTest, BodiesComingAndGoingReachOnlyTheirColliders) {
    Physics2D::SetGravity({0.f, 0.f});
    SceneObject* zone = Make("zone");
    Polygon(zone, {Square({0, 0}, 5)});
    SceneObject* outer = Make("outer");
    SceneObject* inner = Make("inner");
    inner->transform()->SetParent(outer->transform(), false);
    auto* circle = inner->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.5f);
    circle->isTrigger = true;
    inner->AddComponent<TriggerLog>();
    SceneObject* bystander = Mover("bystander", {1, 1});
    auto* standing = bystander->GetComponent<CircleCollider2D>();
    Frame();
    EXPECT_EQ(Events(bystander), (Strings{"+zone"}));
    EXPECT_TRUE(Events(inner).empty());  // no body yet

    auto* outerBody = outer->AddComponent<Rigidbody2D>();
    outerBody->bodyType = RigidbodyType2D::Kinematic;
    Frame();
    EXPECT_EQ(circle->attachedRigidbody(), outerBody);
    EXPECT_EQ(Events(inner), (Strings{"+zone"}));
    auto* innerBody = inner->AddComponent<Rigidbody2D>();
    innerBody->bodyType = RigidbodyType2D::Kinematic;
    EXPECT_EQ(circle->attachedRigidbody(), innerBody);  // nearer, at once
    outerBody->SetSimulated(false);                     // no longer its body: nothing changes for it
    Frame();
    EXPECT_TRUE(Events(inner).empty());
    innerBody->SetEnabled(false);  // back to the outer body, which is not simulated
    Frame();
    EXPECT_EQ(circle->attachedRigidbody(), outerBody);
    EXPECT_EQ(Events(inner), (Strings{"-zone"}));
    outerBody->SetSimulated(true);
    Frame();
    EXPECT_EQ(Events(inner), (Strings{"+zone"}));
    // A body switched off in the middle of the step's deliveries is gone by the next step.
    struct DropBody : Component {
        Rigidbody2D* body = nullptr;
        void OnTriggerExit2D(Collider2D*) override { body->SetEnabled(false); }
    };
    bystander->AddComponent<DropBody>()->body = outerBody;
    bystander->transform()->SetPosition({20, 0, 0});
    Frame();
    EXPECT_EQ(Events(bystander), (Strings{"-zone"}));
    Frame();
    EXPECT_EQ(circle->attachedRigidbody(), nullptr);
    EXPECT_EQ(Events(inner), (Strings{"-zone"}));
    EXPECT_EQ(standing->attachedRigidbody(), bystander->GetComponent<Rigidbody2D>());
}

}  // namespace
