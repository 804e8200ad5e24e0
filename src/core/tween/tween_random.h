#pragma once
// The tween facility's own generator (splitmix64), so shakes repeat exactly under a seed on every platform.
#include <cstdint>

namespace pel {

class TweenRandom {
public:
    static constexpr uint64_t kDefaultSeed = 0x9E3779B97F4A7C15ull;

    explicit TweenRandom(uint64_t seed = kDefaultSeed) : state_(seed) {}
    void Seed(uint64_t seed) { state_ = seed; }

    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float Unit() { return float(Next() >> 40) * (1.0f / 16777216.0f); }
    // Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

private:
    uint64_t state_;
};

}  // namespace pel
