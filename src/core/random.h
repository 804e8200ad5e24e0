#pragma once
// The game's one shared source of random numbers, seedable so that a headless run repeats exactly.
#include <cstdint>
#include <random>

namespace pel {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }
    // A float in [a, b], both ends included.
    float Range(float a, float b);
    // The float that draw number `draw` of 0..kFloatSteps gives in [a, b]: 0 gives a, kFloatSteps gives b
    // exactly, and nothing falls outside the range even where float rounding of a + (b - a) misses b.
    static constexpr uint32_t kFloatSteps = 1u << 24;
    static float RangeAtDraw(float a, float b, uint32_t draw);
    // An int in [a, b): the upper end is excluded; returns a when b <= a.
    int Range(int a, int b);
    float Value() { return Range(0.f, 1.f); }
    uint32_t Next() { return uint32_t(gen_()); }

private:
    std::mt19937_64 gen_;
};

// Classic 2-D gradient noise in 0..1, the same for the same input on every run.
float PerlinNoise(float x, float y);

}  // namespace pel
