/*
 * Drives shakes and punches with hand-fed frame times and checks both the path of the value and
 * the place where it comes to rest. The getter supplies the resting value, the setter receives the
 * displaced one, and the manager's Advance moves time on. Rows of kShakes go through RunShake,
 * which records the whole path, while the other tests watch the driven variable directly. End
 * values are compared exactly, because even a small leftover would add up to drift when an object
 * is shaken again and again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tween_fixture.h"

namespace pel {
namespace {

using TweenShakes = TweenFixture;

struct ShakeCase {
    const char* name;
    Vec3 strength;
    int vibrato;
    float randomness;
    bool snapping;
    bool fadeOut;
};

// Strength bounds the offset per axis, so a zero component marks an axis that has to stay still.
// The last row has no vibrato at all and must still move.
const ShakeCase kShakes[] = {
    {"position", {0.3f, 0.3f, 0}, 10, 90, false, true},
    {"rotation", {0, 0, 12}, 20, 90, false, true},
    {"all axes", {1, 2, 3}, 15, 45, false, false},
    {"snapped", {3, 3, 0}, 10, 180, true, true},
    {"no randomness", {0.5f, 0, 0}, 8, 0, false, false},
    {"no vibrato", {1, 1, 0}, 0, 90, false, true},
};

// Samples every frame of a shake of `p` and returns the positions seen.
std::vector<Vec3> RunShake(TweenManager& mm, Vec3& p, const ShakeCase& c, float duration, int frames) {
    mm.Shake([&] { return p; }, [&](const Vec3& v) { p = v; }, duration, c.strength, c.vibrato, c.randomness,
             c.snapping, c.fadeOut);
    std::vector<Vec3> seen;
    for (int i = 0; i < frames; ++i) {
        // With 33 frames the step is duration / 30, so the shake ends around frame 30 and the
        // remaining ones show that it stays at rest. The frame count has to be above 3, or the
        // divisor is zero or negative.
        mm.Advance(duration / float(frames - 3));  // overshoots the end on purpose
        seen.push_back(p);
    }
    return seen;
}

TEST_F(TweenShakes, EndExactlyAtTheStartValueAndStayWithinStrength) {
    // None of the components is whole, which makes rounding visible: z would jump from 0.7 to 1 if
    // snapping touched a still axis.
    const Vec3 start{1.25f, -3.5f, 0.7f};
    for (const ShakeCase& c : kShakes) {
        Vec3 p = start;
        TweenManager mm;
        const std::vector<Vec3> seen = RunShake(mm, p, c, 0.5f, 33);
        EXPECT_EQ(p, start) << c.name;
        EXPECT_EQ(mm.ActiveCount(), 0) << c.name;
        float moved = 0;
        for (const Vec3& v : seen) {
            const Vec3 d = v - start;
            // Rounding can carry a snapped value past its strength, so that row gets a full unit
            // of slack; the others get just enough for float error.
            const float slack = c.snapping ? 1.0f : 1e-4f;
            EXPECT_LE(std::fabs(d.x), c.strength.x + slack) << c.name;
            EXPECT_LE(std::fabs(d.y), c.strength.y + slack) << c.name;
            EXPECT_LE(std::fabs(d.z), c.strength.z + slack) << c.name;
            if (c.strength.z == 0) {
                EXPECT_EQ(v.z, start.z) << c.name << ": a still axis stays put, snapped or not";
            }
            // The resting x of 1.25 is not whole, so frames at the start value are left out of the
            // whole-number check.
            if (c.snapping && v != start) {
                EXPECT_EQ(v.x, std::round(v.x)) << c.name;
            }
            moved = std::max(moved, d.Length());
        }
        EXPECT_GT(moved, 0.2f * c.strength.Length()) << c.name << ": it must visibly shake";
    }
}

TEST_F(TweenShakes, SameSeedSameShake) {
    auto pattern = [](uint64_t seed) {
        // A fresh manager seeded before the shake is created leaves the seed as the one difference
        // between runs.
        TweenManager mm;
        mm.SetSeed(seed);
        Vec3 p{0, 0, 0};
        return RunShake(mm, p, kShakes[0], 0.5f, 20);
    };
    EXPECT_EQ(pattern(7), pattern(7));
    EXPECT_NE(pattern(7), pattern(8));
}

TEST_F(TweenShakes, ScalarStrengthShakesAFloatOrTheXYPlane) {
    float angle = 30;
    m.Shake([&] { return angle; }, [&](const float& v) { angle = v; }, 0.4f, 5.0f, 10, 90);
    Vec3 p{0, 0, -2};
    float zSeen = -2;
    bool movedInY = false;
    // The setter records z itself, so a write that disturbs it is caught even though the strength
    // is a single number.
    m.Shake([&] { return p; }, [&](const Vec3& v) {
        p = v;
        zSeen = v.z;
        movedInY |= v.y != 0;
    }, 0.4f, 0.25f);
    float most = 0;
    for (int i = 0; i < 10; ++i) {
        m.Advance(0.05f);
        most = std::max(most, std::fabs(angle - 30));
        EXPECT_EQ(zSeen, -2.0f);
    }
    EXPECT_GT(most, 0.5f);
    EXPECT_TRUE(movedInY);
    m.Advance(0.5f);
    EXPECT_EQ(angle, 30.0f);
    EXPECT_EQ(p, (Vec3{0, 0, -2}));
}

TEST_F(TweenShakes, CompletedShakeSnapsBackToTheStart) {
    Vec3 p{2, 2, 0};
    int ends = 0;
    m.Shake([&] { return p; }, [&](const Vec3& v) { p = v; }, 1, Vec3{1, 1, 0}).SetTarget(&p).OnComplete([&] {
        ++ends;
    });
    m.Advance(0.33f);
    EXPECT_NE(p, (Vec3{2, 2, 0}));
    m.CompleteTweensOf(&p);
    EXPECT_EQ(p, (Vec3{2, 2, 0}));
    EXPECT_EQ(ends, 0);
}

// A block marks itself shaking while its rotation shake runs. Completing the shake by target skips completion
// callbacks, so the flag must be cleared from OnKill, which runs however the shake ends.
TEST_F(TweenShakes, ShakeStateClearedHoweverTheShakeEnds) {
    for (bool viaComplete : {true, false}) {
        TweenManager mm;
        Vec3 rotation{0, 0, 0};
        bool shaking = true;
        mm.Shake([&] { return rotation; }, [&](const Vec3& v) { rotation = v; }, 0.5f, Vec3{0, 0, 10}, 20)
            .SetTarget(&rotation)
            .OnKill([&] { shaking = false; });
        mm.Advance(0.1f);
        if (viaComplete) {
            mm.CompleteTweensOf(&rotation);
        } else {
            mm.Advance(1);
        }
        EXPECT_FALSE(shaking);
        EXPECT_EQ(rotation, (Vec3{0, 0, 0}));
    }
}

TEST_F(TweenShakes, PunchKicksAlongItsDirectionAndSettles) {
    struct Case {
        float elasticity;
        bool swingsBack;
    } cases[] = {{1, true}, {0.5f, true}, {0, false}};
    for (const Case& c : cases) {
        TweenManager mm;
        Vec3 scale{1, 1, 1};
        mm.Punch([&] { return scale; }, [&](const Vec3& v) { scale = v; }, Vec3{0.2f, 0.2f, 0}, 0.5f, 10,
                 c.elasticity);
        float highest = 1, lowest = 1;
        for (int i = 0; i < 25; ++i) {
            mm.Advance(0.02f);
            highest = std::max(highest, scale.x);
            lowest = std::min(lowest, scale.x);
            EXPECT_FLOAT_EQ(scale.x, scale.y);
            EXPECT_EQ(scale.z, 1.0f);
        }
        EXPECT_EQ(scale, (Vec3{1, 1, 1})) << c.elasticity;
        // The first kick reaches the full punch, 1 + 0.2, whatever the elasticity. Elasticity
        // decides whether the value then swings below its start.
        EXPECT_NEAR(highest, 1.2f, 0.01f) << c.elasticity;
        EXPECT_EQ(lowest < 1.0f - 1e-3f, c.swingsBack) << c.elasticity;
    }

    float v = 4;
    m.Punch([&] { return v; }, [&](const float& n) { v = n; }, -1, 0.3f);
    m.Advance(0.05f);
    EXPECT_LT(v, 4);
    m.Advance(1);
    EXPECT_EQ(v, 4.0f);
}

}  // namespace
}  // namespace pel
