// The trigger physics step against Box2D's on the same world: the participants, trails,
// territories and rim of the physics benchmark, built once for each side from the same points and
// moved with the same velocities, step by step in turn. Box2D gets every shape as a sensor (chains
// for the outlines, the trails with our edge radius) and the cheapest step it has (one velocity
// and one position iteration); it reports contacts only where a moving body takes part, as ours
// does for the participants.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <vector>

#include "bench/BenchArena.h"
#include "bench/BenchSupport.h"

namespace {

class Counter : public b2ContactListener {
public:
    int contacts = 0;
    void BeginContact(b2Contact*) override { ++contacts; }
    void EndContact(b2Contact*) override { --contacts; }
};

std::vector<b2Vec2> ToB2(const std::vector<Vector2>& pts) {
    std::vector<b2Vec2> out;
    out.reserve(pts.size());
    for (Vector2 p : pts) out.push_back({p.x, p.y});
    return out;
}

void AddChain(b2Body* body, const std::vector<Vector2>& pts, bool loop, float radius) {
    std::vector<b2Vec2> v = ToB2(pts);
    b2ChainShape chain;
    if (loop)
        chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
    else
        chain.CreateChain(v.data(), static_cast<int32>(v.size()), v.front(), v.back());
    if (radius > 0) chain.m_radius = radius;
    b2FixtureDef fd;
    fd.shape = &chain;
    fd.isSensor = true;
    body->CreateFixture(&fd);
}

struct Box2DWorld {
    b2World world{b2Vec2(0.f, 0.f)};
    Counter counter;
    std::vector<b2Body*> movers;

    explicit Box2DWorld(const bench::Arena& arena) {
        world.SetContactListener(&counter);
        b2BodyDef rimDef;
        b2Body* rim = world.CreateBody(&rimDef);
        AddChain(rim, {{-120, -120}, {-120, 120}, {120, 120}, {120, -120}}, true, 0);
        AddChain(rim, bench::Arena::Outline({0, 0}, 101.f, 667, 0.f, 0.f), true, 0);
        for (int i = 0; i < bench::kParticipants; ++i) {
            b2BodyDef zoneDef;
            zoneDef.type = b2_kinematicBody;
            AddChain(world.CreateBody(&zoneDef), arena.zoneOutlines[i], true, 0);
            b2BodyDef trailDef;
            trailDef.type = b2_kinematicBody;
            AddChain(world.CreateBody(&trailDef), arena.trailPoints[i], false, 0.5f);
            b2BodyDef moverDef;
            moverDef.type = b2_dynamicBody;
            moverDef.gravityScale = 0.f;
            Vector3 p = arena.movers[i]->transform()->position();
            moverDef.position.Set(p.x, p.y);
            b2Body* mover = world.CreateBody(&moverDef);
            b2CircleShape circle;
            circle.m_radius = 0.5f;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.isSensor = true;
            fd.density = 1.f;
            mover->CreateFixture(&fd);
            movers.push_back(mover);
        }
        world.Step(bench::kStep, 1, 1);
    }
};

void BM_PhysicsStepVersusBox2D(benchmark::State& state) {
    bench::Arena arena;
    arena.Build();
    Box2DWorld box2d(arena);
    std::vector<double> ours, reference;
    for (auto _ : state) {
        arena.Steer();
        for (int i = 0; i < bench::kParticipants; ++i) {
            Vector2 v = arena.movers[i]->GetComponent<Rigidbody2D>()->velocity;
            box2d.movers[i]->SetLinearVelocity({v.x, v.y});
        }
        ours.push_back(bench::TimeUs([] { Engine::Step(bench::kStep); }));
        reference.push_back(bench::TimeUs([&] { box2d.world.Step(bench::kStep, 1, 1); }));
    }
    bench::ReportRow(state, bench::Median(ours), bench::Median(reference), 1.0);
    auto* world = Engine::FindService<Physics2DWorld>();
    state.counters["contacts"] = world ? world->contactCount() : 0;
    state.counters["box2d_contacts"] = box2d.counter.contacts;
    Engine::Reset();
}
BENCHMARK(BM_PhysicsStepVersusBox2D)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
