#pragma once
#include <cstdint>
#include <vector>

#include "core/types/Color.h"
#include "core/types/Random.h"
#include "core/types/Vector3.h"
#include "platform/render/Gradient.h"
#include "platform/render/Renderer.h"

// A constant, or a value drawn uniformly between two constants for each particle.
struct MinMaxCurve {
    float min = 0.f;
    float max = 0.f;
    MinMaxCurve(float constant = 0.f) : min(constant), max(constant) {}
    MinMaxCurve(float lo, float hi) : min(lo), max(hi) {}
    float Draw(RandomSource& rng) const { return min == max ? min : rng.Range(min, max); }
};

struct ParticleBurst {
    float time = 0.f;  // seconds into the cycle
    int count = 10;
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Sphere, Circle, Point };

// Simple particles: emitted over time and in bursts from a shape, moving in straight lines
// (with optional gravity), coloured by a start colour and an optional colour over their
// lifetime, drawn as soft discs (or the material's texture) facing the camera. The renderer of
// the system is the system itself, so its "_Color" property block tints every particle.
class ParticleSystem : public Renderer {
public:
    struct MainModule {
        float duration = 5.f;  // one cycle, seconds
        bool loop = true;
        float startDelay = 0.f;
        MinMaxCurve startLifetime{5.f};
        MinMaxCurve startSpeed{5.f};
        MinMaxCurve startSize{1.f};  // diameter, world units
        Color startColor = Color::white();
        float gravityModifier = 0.f;  // times 9.81 units/s^2 down the world's y axis
        int maxParticles = 1000;
        bool playOnAwake = true;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        float simulationSpeed = 1.f;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.f;  // particles per second
        std::vector<ParticleBurst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Sphere;
        float radius = 1.f;
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color;
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float start = 1.f;  // size multiplier at birth and at death, linear between
        float end = 0.f;
    };
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float age = 0.f;
        float lifetime = 1.f;
        float size = 1.f;
        Color color;
    };

    ParticleSystem();

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    // Fixed per system so pictures repeat; change it for variety.
    uint64_t randomSeed;

    // Starts a fresh cycle (or resumes a paused one); does nothing while already playing.
    void Play();
    // Stops emitting; live particles fade out their lives unless `clear`.
    void Stop(bool clear = false);
    void Pause() { _paused = true; }
    void Clear() { _particles.clear(); }
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the simulation by `dt` seconds (the engine does this every frame).
    void Simulate(float dt);

    bool isPlaying() const { return _playing && !_paused; }
    bool isPaused() const { return _paused; }
    bool isEmitting() const { return _playing && !_paused && (main.loop || _time < main.duration); }
    bool isStopped() const { return !_playing && _particles.empty(); }
    int particleCount() const { return int(_particles.size()); }
    float time() const { return _time; }
    const std::vector<Particle>& particles() const { return _particles; }
    Renderer* renderer() { return this; }

    // Plays on awake from the first frame on (so settings made right after creation count),
    // and again each time the object is re-enabled (pooled effects).
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    Bounds bounds() const override;
    bool HasContent() const override { return !_particles.empty(); }
    void Draw(DrawContext& context) override;

private:
    void Spawn(int count);

    std::vector<Particle> _particles;
    RandomSource _rng;
    bool _playing = false;
    bool _paused = false;
    bool _started = false;
    float _time = 0.f;  // into the current cycle, after the start delay
    float _delayLeft = 0.f;
    float _emitDebt = 0.f;  // fractional particles owed by the rate
    size_t _nextBurst = 0;
};
