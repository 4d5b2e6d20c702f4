#pragma once
#include <cstdint>

// A seedable random source (xoshiro128** over a splitmix64 seed).
// Integers are uniform on [low, high); floats are uniform on [low, high], both ends included.
class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0x5eed1234abcdULL) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Uniform on [low, high); returns low when high <= low.
    int Range(int low, int high);
    // Uniform on [low, high] inclusive.
    float Range(float low, float high);
    float Value() { return Range(0.f, 1.f); }

private:
    uint32_t _s[4];
};

// The game-wide source; tests and the headless demo seed it for repeatable runs.
class Random {
public:
    static RandomSource& Source();
    static void InitState(uint64_t seed) { Source().Seed(seed); }
    static int Range(int low, int high) { return Source().Range(low, high); }
    static float Range(float low, float high) { return Source().Range(low, high); }
    static float value() { return Source().Value(); }
};
