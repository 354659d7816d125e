#pragma once
// The shared seedable generator. Integer ranges include the lower bound and exclude the
// upper; float ranges include both.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);  // max <= min returns min
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static bool Chance(float probability) { return value() < probability; }

private:
    static uint64_t Next();
};

}  // namespace engine
