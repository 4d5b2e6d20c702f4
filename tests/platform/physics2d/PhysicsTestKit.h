/*
 * Gives the physics tests a common scene and a way to read contacts. The fixture starts each test
 * from known layer, gravity and sync settings, and its static helpers build objects, attach
 * colliders and hand back raw pointers to them. Movers carry a log component that stores contact
 * events as strings during a step; a test runs frames and then drains that log, so each read
 * covers only what happened since the previous one.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/EdgeCollider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Physics2DWorld.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "tests/support/EngineFixture.h"

// Records the trigger contacts its object receives, as "+name" / "-name" of the other object.
class TriggerLog : public Component {
public:
    std::vector<std::string> events;
    // The name is copied at the time of the call, so an entry stays readable after the other
    // object is destroyed.
    void OnTriggerEnter2D(Collider2D* other) override { events.push_back("+" + other->gameObject()->name); }
    void OnTriggerExit2D(Collider2D* other) override { events.push_back("-" + other->gameObject()->name); }
    std::vector<std::string> Take() {
        auto e = std::move(events);
        // A moved-from vector may hold anything, so it is cleared to make the next read start
        // empty.
        events.clear();
        return e;
    }
};

class PhysicsFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Physics2D::ResetLayerCollisionMatrix();
        Physics2D::SetGravity({0.f, -9.81f});
        Physics2D::SetAutoSyncTransforms(true);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // A test may leave layer pairs ignored, so the matrix is put back for whatever runs next.
        Physics2D::ResetLayerCollisionMatrix();
    }

    static SceneObject* Make(const std::string& name, Vector2 at = {}, int layer = 0) {
        SceneObject* o = Engine::CreateObject(name);
        o->layer = layer;
        o->transform()->SetPosition({at.x, at.y, 0.f});
        return o;
    }
    // A moving participant: a trigger circle on a kinematic body, with a contact log.
    static SceneObject* Mover(const std::string& name, Vector2 at, float radius = 0.5f, int layer = 0) {
        SceneObject* o = Make(name, at, layer);
        auto* body = o->AddComponent<Rigidbody2D>();
        body->bodyType = RigidbodyType2D::Kinematic;
        auto* c = o->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        c->isTrigger = true;
        o->AddComponent<TriggerLog>();
        return o;
    }
    static PolygonCollider2D* Polygon(SceneObject* o, std::vector<std::vector<Vector2>> paths,
                                      bool trigger = true) {
        auto* p = o->AddComponent<PolygonCollider2D>();
        p->isTrigger = trigger;
        // The count comes first because SetPath rejects an index beyond the existing paths.
        p->SetPathCount(static_cast<int>(paths.size()));
        for (size_t i = 0; i < paths.size(); ++i) p->SetPath(static_cast<int>(i), paths[i]);
        return p;
    }
    static EdgeCollider2D* Edge(SceneObject* o, std::vector<Vector2> points, float radius) {
        auto* e = o->AddComponent<EdgeCollider2D>();
        e->isTrigger = true;
        e->SetEdgeRadius(radius);
        e->SetPoints(std::move(points));
        return e;
    }
    // Corners run anticlockwise from the lower left; `half` is half the side, so centre (3, 0)
    // with half 1 spans x 2 to 4.
    static std::vector<Vector2> Square(Vector2 c, float half) {
        return {{c.x - half, c.y - half},
                {c.x + half, c.y - half},
                {c.x + half, c.y + half},
                {c.x - half, c.y + half}};
    }
    static std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->gameObject()->name);
        return out;
    }
    // The object must carry a TriggerLog, since the result of GetComponent is used unchecked.
    // Reading empties the log.
    static std::vector<std::string> Events(SceneObject* o) { return o->GetComponent<TriggerLog>()->Take(); }
};
