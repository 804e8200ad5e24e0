/*
 * Checks the easing functions and the reading of their names from data. EvaluateEase is compared
 * with hand-worked values and then, for every ease, at both ends. The name tests go from text to
 * ease and back, and end with the fallback that logs a warning for a name it does not know.
 */
#include "core/tween/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/log.h"

namespace pel {
namespace {

// Rows that give no params use the defaults, so only eases with a shape of their own need the last
// field.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
    EaseParams params{};
};

// Reference values worked out by hand from Penner's formulas.
const EaseCase kEaseCases[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InSine, 0.5f, 0.2928932f},
    {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.75f, 0.96875f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.1339746f},
    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.75f, 0.9330127f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InBack, 0.5f, 0.125f, {0.0f, 1.0f, 0.0f}},  // no overshoot: a cubic
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::OutElastic, 0.1f, 1.25f},
    {Ease::InElastic, 0.9f, -0.25f},
    {Ease::OutElastic, 0.1f, 2.0f, {kDefaultOvershoot, 2.0f, 0.0f}},  // amplitude 2
    {Ease::OutElastic, 0.1f, 1.25f, {kDefaultOvershoot, 0.5f, 0.0f}},  // amplitude below 1 acts as 1
    {Ease::OutElastic, 0.15f, 1.0f, {kDefaultOvershoot, 1.0f, 0.6f}},  // period 0.6: zero crossing at p/4
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::OutQuad, -1.0f, 0.0f},  // clamped
    {Ease::OutQuad, 2.0f, 1.0f},
};

TEST(TweenEasing, KnownValues) {
    for (const EaseCase& c : kEaseCases) {
        // For OutElastic at 0.1 the decay is 2^-1 = 0.5. With period 0.3 and amplitude 1 the sine
        // is 0.5, giving 1 + 0.25 = 1.25; amplitude 2 shifts the phase so that the sine is 1,
        // giving 1 + 2 * 0.5 = 2. The tolerance leaves room for float error and the rounded
        // reference values.
        EXPECT_NEAR(EvaluateEase(c.ease, c.t, c.params), c.expected, 2e-5f)
            << EaseName(c.ease) << " at " << c.t;
    }
}

TEST(TweenEasing, EveryEaseRunsFromZeroToOne) {
    // Shape parameters may change the path but not its ends, so the same two checks run with these
    // and with the defaults.
    const EaseParams shaped{2.5f, 1.5f, 0.4f};
    for (int i = 0; i < kEaseCount; ++i) {
        // The cast relies on the eases being numbered from 0 to kEaseCount - 1 without gaps.
        const Ease e = Ease(i);
        for (const EaseParams& p : {EaseParams{}, shaped}) {
            EXPECT_NEAR(EvaluateEase(e, 0.0f, p), 0.0f, 1e-6f) << EaseName(e);
            EXPECT_NEAR(EvaluateEase(e, 1.0f, p), 1.0f, 1e-6f) << EaseName(e);
        }
    }
}

TEST(TweenEasing, DefaultIsOutQuad) { EXPECT_EQ(kDefaultEase, Ease::OutQuad); }

TEST(TweenEasing, NamesFromData) {
    // Case, dashes, underscores and a leading "Ease" make no difference to the match.
    const std::pair<const char*, Ease> known[] = {
        {"OutQuad", Ease::OutQuad},     {"outquad", Ease::OutQuad},     {"out-quad", Ease::OutQuad},
        {"Out_Quad", Ease::OutQuad},    {"EaseInOutSine", Ease::InOutSine}, {"LINEAR", Ease::Linear},
        {"inOutBounce", Ease::InOutBounce}, {"OutElastic", Ease::OutElastic},
    };
    for (const auto& [name, ease] : known) {
        auto got = EasingFromName(name);
        // ASSERT, because reading an empty optional on the next line would be undefined.
        ASSERT_TRUE(got.has_value()) << name;
        EXPECT_EQ(*got, ease) << name;
    }
    // Near misses have to fail too: one letter too many, a bare direction, or the prefix with
    // nothing after it.
    for (const char* bad : {"", "Wobble", "OutQuadd", "In", "Ease"}) {
        EXPECT_FALSE(EasingFromName(bad).has_value()) << bad;
    }
    for (int i = 0; i < kEaseCount; ++i) {
        // An empty optional never equals an ease, so a name that is not recognised fails here as
        // well.
        EXPECT_EQ(EasingFromName(EaseName(Ease(i))), Ease(i));
    }
}

TEST(TweenEasing, UnknownNameInDataWarnsAndFallsBack) {
    Log::SetConsoleEnabled(false);
    // Cleared so that the last entry in the history can only come from the call below. Turning the
    // console off keeps the expected warning out of the test output, while the history still
    // records it.
    Log::ClearHistory();
    EXPECT_EQ(EasingFromNameOr("Wobble", "levels/one.json: piston.ease"), Ease::OutQuad);
    Log::SetConsoleEnabled(true);
    // Has to stop the test when nothing was logged, since back() on an empty history is undefined.
    ASSERT_FALSE(Log::History().empty());
    const std::string& text = Log::History().back().text;
    EXPECT_NE(text.find("levels/one.json: piston.ease"), std::string::npos);
    EXPECT_NE(text.find("Wobble"), std::string::npos);
    EXPECT_EQ(EasingFromNameOr("InQuart", "x"), Ease::InQuart);
}

}  // namespace
}  // namespace pel
