/*
 * Produces repeatable pseudo-random numbers from one shared 256-bit state. InitState fills the
 * state from a seed, Next advances it and returns 64 bits, and the ranges and value() reduce those
 * bits. A static seeder runs at start-up with a fixed seed, so the sequence repeats from run to
 * run unless InitState is given another.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
// splitmix64 seeding + xoshiro256**: small, fast and identical on every platform, unlike the
// standard distributions whose results are implementation-defined.
uint64_t g_state[4];
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
struct Seeder {
    Seeder() { Random::InitState(0x5EED); }
} g_seeder;
}  // namespace

void Random::InitState(uint64_t seed) {
    for (uint64_t& s : g_state) s = SplitMix(seed);
}

uint64_t Random::Next() {
    const uint64_t result = Rotl(g_state[1] * 5, 7) * 9;
    const uint64_t t = g_state[1] << 17;
    g_state[2] ^= g_state[0];
    g_state[3] ^= g_state[1];
    g_state[1] ^= g_state[2];
    g_state[0] ^= g_state[3];
    g_state[2] ^= t;
    g_state[3] = Rotl(g_state[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widening first keeps the subtraction from overflowing: INT_MIN to INT_MAX gives 4294967295.
    // For a span of 10 the loop below rejects just the top 6 of the 2^64 values.
    uint64_t span = uint64_t(int64_t(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = Next(); while (r >= limit);
    return int(int64_t(minInclusive) + int64_t(r % span));
}

// Keeps the top 24 bits, which a float holds exactly; the largest, 16777215, divided by itself
// gives 1.
float Random::value() { return float(Next() >> 40) / float((1u << 24) - 1); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
