// The shared random numbers and the noise the water and line effects sample: ranges keep to their ends,
// a seed replays the same run, and noise stays in 0..1 and is the same every time.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "core/random.h"

namespace pel {
namespace {

TEST(RandomRange, IntegersStayInTheHalfOpenRangeAndReachEveryValue) {
    const struct {
        int a, b;
        bool small;  // few enough values that every one turns up in the draws
    } rows[] = {
        {0, 2, true}, {-3, 3, true}, {5, 6, true}, {INT_MIN, INT_MIN + 3, true}, {INT_MAX - 3, INT_MAX, true},
        {0, 1000, false}, {INT_MIN, INT_MAX, false},
    };
    Random r(7);
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.a) + " .. " + std::to_string(row.b));
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = r.Range(row.a, row.b);
            ASSERT_GE(v, row.a);
            ASSERT_LT(v, row.b) << "the upper end is never drawn";
            seen.insert(v);
        }
        if (row.small)
            EXPECT_EQ(seen.size(), size_t(int64_t(row.b) - row.a));
        else
            EXPECT_GT(seen.size(), 500u);
    }
    // An empty or reversed range has nothing to draw from: the lower end comes back.
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_EQ(r.Range(9, 3), 9);
}

TEST(RandomRange, FloatsIncludeBothEndsAndNeverLeaveTheRange) {
    const struct {
        float a, b;
    } rows[] = {
        {0.f, 1.f}, {-1.f, 0.7f}, {-3.7f, 0.9f}, {-1e7f, 0.9f}, {2.5f, 0.7f}, {1e-3f, 1e-30f}, {3.f, 3.f},
        {-0.5f, 0.5f},
    };
    Random r(11);
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.a) + " .. " + std::to_string(row.b));
        const float lo = std::fmin(row.a, row.b), hi = std::fmax(row.a, row.b);
        EXPECT_EQ(Random::RangeAtDraw(row.a, row.b, 0), row.a);
        EXPECT_EQ(Random::RangeAtDraw(row.a, row.b, Random::kFloatSteps), row.b);
        // The draws next to the top end are where a + (b - a) * t rounds past b.
        for (uint32_t d = Random::kFloatSteps - 64; d <= Random::kFloatSteps; ++d) {
            float v = Random::RangeAtDraw(row.a, row.b, d);
            ASSERT_GE(v, lo) << "draw " << d;
            ASSERT_LE(v, hi) << "draw " << d;
        }
        for (int i = 0; i < 2000; ++i) {
            float v = r.Range(row.a, row.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
    // Draws spread over the range rather than bunching at one end.
    double sum = 0;
    for (int i = 0; i < 4000; ++i) sum += r.Value();
    EXPECT_NEAR(sum / 4000, 0.5, 0.05);
}

TEST(RandomRange, TheSameSeedGivesTheSameRun) {
    auto run = [](Random& r) {
        std::vector<double> v;
        for (int i = 0; i < 200; ++i) {
            v.push_back(r.Range(-5.f, 5.f));
            v.push_back(r.Range(0, 1000));
        }
        return v;
    };
    Random a(42), b(42), other(43);
    const auto first = run(a);
    EXPECT_EQ(first, run(b));
    EXPECT_NE(first, run(other));
    a.Seed(42);
    EXPECT_EQ(run(a), first) << "seeding again replays from the start";
}

TEST(PerlinNoise, StaysInZeroToOneAndIsSmoothAndRepeatable) {
    float lo = 1, hi = 0;
    for (float y = -40.f; y <= 40.f; y += 0.37f) {
        for (float x = -40.f; x <= 40.f; x += 0.41f) {
            const float n = PerlinNoise(x, y);
            ASSERT_GE(n, 0.f) << x << ", " << y;
            ASSERT_LE(n, 1.f) << x << ", " << y;
            ASSERT_EQ(n, PerlinNoise(x, y));
            // Gradient noise has a bounded slope: a tiny step moves it a little.
            ASSERT_NEAR(PerlinNoise(x + 1e-3f, y), n, 0.01f) << x << ", " << y;
            lo = std::fmin(lo, n);
            hi = std::fmax(hi, n);
        }
    }
    EXPECT_LT(lo, 0.25f) << "the noise uses its range";
    EXPECT_GT(hi, 0.75f);
    // Far-off, infinite and undefined points still give a value in range.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float odd[][2] = {{3e9f, 1.5f}, {-3e9f, -7.25f}, {1e30f, 1e30f}, {inf, 0}, {0, -inf}, {nan, 2}, {1, nan}};
    for (const auto& p : odd) {
        const float n = PerlinNoise(p[0], p[1]);
        EXPECT_TRUE(n >= 0.f && n <= 1.f) << p[0] << ", " << p[1] << " gave " << n;
    }
}

}  // namespace
}  // namespace pel
