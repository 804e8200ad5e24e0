/*
 * Checks curve evaluation against values worked out by hand, first between keys, then outside
 * them, then for unusual key sets. Each curve is built from keys of time, value, arriving slope
 * and leaving slope, and afterwards only read through Evaluate.
 */
#include "core/tween/easing_curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace pel {
namespace {

TEST(TweenEasingCurve, HermiteSegments) {
    const EasingCurve line = EasingCurve::Linear();
    const EasingCurve smooth({{0, 0, 0, 0}, {1, 1, 0, 0}});  // flat tangents: smoothstep
    const EasingCurve bump({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    // Steep start: slope 3 leaving 0, slope 0 arriving at 1.
    const EasingCurve fast({{0, 0, 0, 3}, {1, 1, 0, 0}});
    // Smooth at 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625. The leaving slope of fast adds 3 *
    // 0.140625, which makes 0.578125.
    struct Case {
        const EasingCurve* curve;
        float t, expected;
    } cases[] = {
        {&line, 0.3f, 0.3f},     {&smooth, 0.25f, 0.15625f}, {&smooth, 0.5f, 0.5f},
        {&bump, 0.5f, 1.0f},     {&bump, 0.25f, 0.5f},       {&bump, 0.75f, 0.5f},
        {&fast, 0.25f, 0.578125f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << c.t;
}

TEST(TweenEasingCurve, ClampedOutsideItsKeys) {
    // The steep slopes would show at once if the curve were extended beyond its keys.
    const EasingCurve c({{0.2f, 0.1f, 5, 5}, {0.8f, 0.9f, 5, 5}});
    EXPECT_FLOAT_EQ(c.Evaluate(-1.0f), 0.1f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 0.1f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 0.9f);
    EXPECT_FLOAT_EQ(c.Evaluate(3.0f), 0.9f);
}

TEST(TweenEasingCurve, KeysInAnyOrderAndOddShapes) {
    const EasingCurve unsorted({{1, 1, 0, 0}, {0, 0, 0, 0}});
    EXPECT_NEAR(unsorted.Evaluate(0.25f), 0.15625f, 1e-6f);

    const float inf = std::numeric_limits<float>::infinity();
    // An infinite leaving slope holds the first value up to the next key, which takes over exactly
    // at its own time.
    const EasingCurve step({{0, 0.2f, 0, inf}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.7f), 0.2f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 1.0f);

    const EasingCurve single({{0.5f, 0.7f, 0, 0}});
    EXPECT_FLOAT_EQ(single.Evaluate(0.1f), 0.7f);
    EXPECT_FLOAT_EQ(single.Evaluate(0.9f), 0.7f);

    // Without keys the input comes back unchanged.
    const EasingCurve empty;
    EXPECT_FLOAT_EQ(empty.Evaluate(0.4f), 0.4f);
}

}  // namespace
}  // namespace pel
