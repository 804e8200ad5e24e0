#include "core/random.h"

#include <cmath>

namespace pel {

float Random::Range(float a, float b) {
    // 24 random bits over [0, 2^24]: both ends can come out.
    return RangeAtDraw(a, b, uint32_t(gen_() % (uint64_t(kFloatSteps) + 1)));
}

float Random::RangeAtDraw(float a, float b, uint32_t draw) {
    if (draw >= kFloatSteps) return b;
    float t = float(draw) / float(kFloatSteps);
    float r = a + (b - a) * t;
    // a + (b - a) * t can round past b (e.g. -1 .. 0.7 near the top); keep it inside.
    float lo = std::fmin(a, b), hi = std::fmax(a, b);
    return r < lo ? lo : (r > hi ? hi : r);
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    return int(int64_t(a) + int64_t(gen_() % span));
}

namespace {
// A fixed permutation, made once from a fixed seed, so noise never depends on the game's generator.
struct Perm {
    int p[512];
    Perm() {
        std::mt19937 g(0x5eed);
        int base[256];
        for (int i = 0; i < 256; ++i) base[i] = i;
        for (int i = 255; i > 0; --i) {
            int j = int(g() % uint32_t(i + 1));
            std::swap(base[i], base[j]);
        }
        for (int i = 0; i < 512; ++i) p[i] = base[i & 255];
    }
};
const Perm& P() {
    static Perm perm;
    return perm;
}
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Grad(int h, float x, float y) {
    switch (h & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

// The lattice cell of a coordinate, wrapped to the 256-cell period without converting a float too large
// for an int (a long-running clock times a speed can get there).
int LatticeIndex(float floored) {
    double m = std::fmod(double(floored), 256.0);
    if (m < 0) m += 256.0;
    return int(m) & 255;
}
}  // namespace

float PerlinNoise(float x, float y) {
    // Nothing sensible to sample at an infinite or undefined point: the lattice value.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const int* p = P().p;
    float fx = std::floor(x), fy = std::floor(y);
    int xi = LatticeIndex(fx), yi = LatticeIndex(fy);
    float xf = x - fx, yf = y - fy;
    float u = Fade(xf), v = Fade(yf);
    int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1], ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
    float x1 = Grad(aa, xf, yf) + u * (Grad(ba, xf - 1, yf) - Grad(aa, xf, yf));
    float x2 = Grad(ab, xf, yf - 1) + u * (Grad(bb, xf - 1, yf - 1) - Grad(ab, xf, yf - 1));
    float n = x1 + v * (x2 - x1);  // roughly -1..1
    float r = (n + 1) * 0.5f;
    return r < 0 ? 0 : (r > 1 ? 1 : r);
}

}  // namespace pel
