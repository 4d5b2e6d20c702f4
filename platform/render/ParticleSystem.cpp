/*
 * Simulates particles and draws each as a textured quad or a disc. Play resets the cycle; Simulate
 * then ages and moves live particles first and emits new ones second, through Spawn, which Emit
 * also uses. Timed emission needs `_playing`, while ageing goes on after Stop, so live particles
 * can finish. Positions are kept in the simulation space, so bounds and Draw apply the object's
 * matrix only to local ones.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/render/DrawContext.h"
#include "platform/render/Matrix4x4.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"

namespace {
// Each new system gets its own seed; the sequence restarts with the world, so runs repeat.
struct SeedCounter {
    uint64_t last = 0x9a3b1c;
};
uint64_t NextSeed() {
    return ++Engine::Service<SeedCounter>().last;
}
}  // namespace

// `randomSeed` is declared before `_rng` in the class and so is initialised first; the generator
// depends on that order.
ParticleSystem::ParticleSystem() : randomSeed(NextSeed()), _rng(randomSeed) {
    SetSharedMaterial(std::make_shared<Material>(Shader::ParticlesAlpha));
}

void ParticleSystem::Start() {
    _started = true;
    if (main.playOnAwake) Play();
}

// Does nothing until Start has run, which leaves the first play to Start. OnDisable has reset the
// playing and paused flags, so later calls begin a fresh cycle.
void ParticleSystem::OnEnable() {
    if (_started && main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    _playing = false;
    _paused = false;
    _particles.clear();
}

void ParticleSystem::Play() {
    if (_paused) {
        _paused = false;
        return;
    }
    if (_playing) return;
    _rng.Seed(randomSeed);
    // `_nextBurst` walks the list once per cycle, so it has to be in time order. Bursts added
    // while playing are not sorted in until the next fresh start.
    std::stable_sort(emission.bursts.begin(), emission.bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    _playing = true;
    _time = 0.f;
    _delayLeft = main.startDelay;
    _emitDebt = 0.f;
    _nextBurst = 0;
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    _paused = false;
    if (clear) _particles.clear();
}

void ParticleSystem::Emit(int count) {
    Spawn(count);
}

void ParticleSystem::Spawn(int count) {
    Matrix4x4 toWorld = Matrix4x4::LocalToWorld(transform());
    bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    // Particles over the limit are dropped, not owed: Simulate has already taken them off
    // `_emitDebt`.
    for (int i = 0; i < count && int(_particles.size()) < main.maxParticles; ++i) {
        Vector3 dir;
        float r = 0.f;
        ParticleSystemShapeType type = shape.enabled ? shape.shapeType : ParticleSystemShapeType::Point;
        if (type == ParticleSystemShapeType::Circle) {
            float a = _rng.Range(0.f, 2.f * Maths::PI);
            dir = {std::cos(a), std::sin(a), 0.f};
            // Area grows with the square of the radius, so the root spreads points evenly: a draw
            // of 0.25 lands at half the radius.
            r = std::sqrt(_rng.Value()) * shape.radius;
        } else {
            // Uniform direction on the sphere.
            float z = _rng.Range(-1.f, 1.f), a = _rng.Range(0.f, 2.f * Maths::PI), s = std::sqrt(1.f - z * z);
            dir = {s * std::cos(a), s * std::sin(a), z};
            // Volume grows with the cube, hence the cube root: a draw of 0.125 gives half the
            // radius. A point shape starts at the centre but still sends particles in random
            // directions.
            r = type == ParticleSystemShapeType::Sphere ? std::cbrt(_rng.Value()) * shape.radius : 0.f;
        }
        Particle p;
        p.position = dir * r;
        p.velocity = dir * main.startSpeed.Draw(_rng);
        if (world) {
            p.position = toWorld.MultiplyPoint3x4(p.position);
            p.velocity = toWorld.MultiplyVector(p.velocity);
        }
        // Kept above zero because Draw divides the age by it.
        p.lifetime = std::max(1e-3f, main.startLifetime.Draw(_rng));
        p.size = main.startSize.Draw(_rng);
        p.color = main.startColor;
        _particles.push_back(p);
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (_paused || dt <= 0.f) return;
    dt *= main.simulationSpeed;
    // Age and move what is alive.
    Vector3 g{0.f, -9.81f * main.gravityModifier, 0.f};
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local && main.gravityModifier != 0.f)
        g = Quaternion::Inverse(transform()->rotation()) * g;  // gravity stays world-down
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     _particles.end());
    if (!_playing) return;

    if (_delayLeft > 0.f) {
        _delayLeft -= dt;
        if (_delayLeft > 0.f) return;
        // Only the time past the delay counts for emission: 0.2 s left and a 0.5 s step leave 0.3
        // s.
        dt = -_delayLeft;
        _delayLeft = 0.f;
    }
    // With a zero duration `end` would never shrink, and a looping system would not leave the loop
    // below.
    float duration = std::max(main.duration, 1e-3f);
    float start = _time, end = _time + dt;
    // Splits the step at cycle ends. With duration 5, time 4.5 and a step of 1, the first pass
    // covers 4.5 to 5 and the second 0 to 0.5 of the next cycle.
    while (true) {
        float stepEnd = std::min(end, duration);
        if (emission.enabled) {
            _emitDebt += emission.rateOverTime * (stepEnd - start);
            // The fraction carries over: at 10 per second a 0.016 s step adds 0.16, so the first
            // particle comes on the seventh step.
            int whole = int(_emitDebt);
            _emitDebt -= float(whole);
            Spawn(whole);
            while (_nextBurst < emission.bursts.size() && emission.bursts[_nextBurst].time <= stepEnd) {
                Spawn(emission.bursts[_nextBurst].count);
                ++_nextBurst;
            }
        }
        if (end < duration) {
            _time = end;
            break;
        }
        if (!main.loop) {
            // Parking the time at the end makes later steps cover zero seconds, so the rate emits
            // nothing more while the last particles live on.
            _time = duration;
            if (_particles.empty()) _playing = false;
            break;
        }
        // Next cycle of a looping system.
        end -= duration;
        start = 0.f;
        _nextBurst = 0;
        // A step ending exactly on the boundary stops here; bursts at time 0 then fire in the next
        // call.
        if (end <= 0.f) {
            _time = 0.f;
            break;
        }
    }
    if (!main.loop && _time >= duration && _particles.empty()) _playing = false;
}

Bounds ParticleSystem::bounds() const {
    bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    Matrix4x4 m = world ? Matrix4x4::identity() : Matrix4x4::LocalToWorld(transform());
    if (_particles.empty()) return Bounds(transform()->position(), {});
    Bounds b(m.MultiplyPoint3x4(_particles[0].position), {});
    float biggest = 0.f;
    for (const Particle& p : _particles) {
        b.Encapsulate(m.MultiplyPoint3x4(p.position));
        biggest = std::max(biggest, p.size);
    }
    // The box so far holds only the centres, so it grows by the largest particle size, scaled by
    // the object's x axis but by no less than 1.
    b.Expand(biggest * std::max(1.f, m.MultiplyVector({1.f, 0.f, 0.f}).magnitude()));
    return b;
}

void ParticleSystem::Draw(DrawContext& ctx) {
    bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    Matrix4x4 toWorld = world ? Matrix4x4::identity() : Matrix4x4::LocalToWorld(transform());
    float scale = world ? 1.f : toWorld.MultiplyVector({1.f, 0.f, 0.f}).magnitude();
    Color tint = ResolvedColor("_Color");
    const Texture* tex = ResolvedMainTexture();
    BlendMode blend = activeMaterial().blend();
    float ppu = ctx.pixelsPerUnit();
    for (const Particle& p : _particles) {
        float t = p.age / p.lifetime;
        Color c = p.color * tint;
        if (colorOverLifetime.enabled) c = c * colorOverLifetime.color.Evaluate(t);
        float size = p.size * scale;
        if (sizeOverLifetime.enabled)
            size *= sizeOverLifetime.start + (sizeOverLifetime.end - sizeOverLifetime.start) * t;
        Vector3 px = ctx.Project(toWorld.MultiplyPoint3x4(p.position));
        // `size` is a diameter: 2 units at 100 pixels per unit give a radius of 100 pixels.
        float radius = size * 0.5f * ppu;
        if (tex) {
            Rect r{px.x - radius, px.y - radius, radius * 2.f, radius * 2.f};
            ctx.list().BeginTriangles(tex, blend, this);
            Color32 k = Color32::From(c);
            ctx.list().AddQuad({r.x, r.y, k, 0.f, 0.f}, {r.xMax(), r.y, k, 1.f, 0.f},
                               {r.xMax(), r.yMax(), k, 1.f, 1.f}, {r.x, r.yMax(), k, 0.f, 1.f}, tex, blend,
                               this);
        } else {
            ctx.EmitDisc(px, radius, Color32::From(c), blend, this);
        }
    }
}
