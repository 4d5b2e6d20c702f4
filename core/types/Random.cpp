/*
 * Expands a 64-bit seed into four words of state, advances them once per raw draw and shapes the
 * raw bits into bounded numbers. The same seed followed by the same calls repeats the same
 * results, so an added or reordered draw shifts all that follow on that source.
 */
#include "core/types/Random.h"

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
// k must lie in 1..31, since a shift by 32 is undefined.
inline uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void RandomSource::Seed(uint64_t seed) {
    // SplitMix advances its argument, so the second call gives a different value.
    uint64_t a = SplitMix(seed), b = SplitMix(seed);
    _s[0] = static_cast<uint32_t>(a);
    _s[1] = static_cast<uint32_t>(a >> 32);
    _s[2] = static_cast<uint32_t>(b);
    _s[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state maps to itself and would yield 0 forever.
    if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0) _s[0] = 1;
}

uint32_t RandomSource::NextU32() {
    uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

int RandomSource::Range(int low, int high) {
    if (high <= low) return low;
    // Widened first, because high - low can exceed int's range.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low);
    // Lemire's nearly-divisionless bounded draw, without bias.
    uint64_t m = static_cast<uint64_t>(NextU32()) * span;
    uint32_t l = static_cast<uint32_t>(m);
    // Some low words would favour certain results and are redrawn: for a span of 6 the threshold
    // is 4, so 0..3 are rejected. The costly remainder is computed only when a rejection is
    // possible.
    if (l < span) {
        uint32_t threshold = static_cast<uint32_t>((0x100000000ULL - span) % span);
        while (l < threshold) {
            m = static_cast<uint64_t>(NextU32()) * span;
            l = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(low + static_cast<int64_t>(m >> 32));
}

float RandomSource::Range(float low, float high) {
    // 24 random bits mapped onto [0, 1] with both ends reachable.
    float t = static_cast<float>(NextU32() >> 8) / 16777215.0f;
    return low + (high - low) * t;
}

// Built on first use, so static initialisers elsewhere can draw from it.
RandomSource& Random::Source() {
    static RandomSource source;
    return source;
}
