/*
 * Maps progress between 0 and 1 onto an eased value and converts between curve names and Ease
 * values. EvaluateEase clamps the progress and then applies the formula for the chosen curve; the
 * bounce curves share one helper, the elastic ones another, and the back and elastic curves take
 * their shape from EaseParams. Name lookup reduces both the given name and the table entries to
 * one plain form before comparing them. Nothing is kept between calls.
 */
#include "core/tween/easing.h"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "core/log.h"

namespace pel {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// The position in this table is the numeric Ease value, in both directions, so the order must
// match the enum.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

// Four parabolas of equal steepness that meet at height 1. Since n is d squared, the first reaches
// 1 at t = 1/d. The second is centred on 1.5/d with its low point at 0.75, and is back at 1 by
// 2/d, where 7.5625 * (0.5/2.75)^2 = 0.25 is added to 0.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Penner's elastic with unit change: amplitude below 1 cannot reach the end value, so it is raised to 1 and
// the phase shift becomes a quarter period.
struct ElasticShape {
    float a, p, s;
};
// The shift s makes the sine equal -1/a at the start of the out curve, so that a * sin + 1 begins
// at 0. For a = 2, asin(0.5) is a twelfth of a turn, s is p/12 and 2 * -0.5 + 1 = 0.
ElasticShape Elastic(const EaseParams& params, float defaultPeriod) {
    float p = params.period > 0 ? params.period : defaultPeriod;
    float a = params.amplitude;
    float s;
    // Written as a negated test so that a NaN amplitude also becomes 1; asin is then only given
    // values up to 1.
    if (!(a >= 1.0f)) {
        a = 1.0f;
        s = p / 4.0f;
    } else {
        s = p / kTwoPi * std::asin(1.0f / a);
    }
    return {a, p, s};
}

// "In-Out_Quad" becomes "inoutquad" and "easeInQuad" becomes "inquad".
std::string Normalised(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == '-' || c == '_' || c == ' ') continue;
        out.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    }
    // The length test keeps a bare "ease" from shrinking to an empty key.
    if (out.rfind("ease", 0) == 0 && out.size() > 4) out.erase(0, 4);
    return out;
}

}  // namespace

bool IsBackEase(Ease e) { return e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack; }
bool IsElasticEase(Ease e) { return e == Ease::InElastic || e == Ease::OutElastic || e == Ease::InOutElastic; }

float EvaluateEase(Ease e, float t, const EaseParams& params) {
    if (!(t > 0.0f)) t = 0.0f;  // also catches NaN
    if (t > 1.0f) t = 1.0f;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2.0f);
        // The in-out curves double t and join two half-height pieces at 0.5. Here t = 0.75 becomes
        // 1.5, then 0.5, and gives -0.5 * (0.5 * -1.5 - 1) = 0.875.
        case Ease::InOutQuad:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t;
            t -= 1.0f;
            return -0.5f * (t * (t - 2.0f) - 1.0f);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: t -= 1.0f; return t * t * t + 1.0f;
        case Ease::InOutCubic:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t;
            // Moves the second half to -1..0, so the cube climbs to 0 at the end: t = 0.75 gives
            // 0.5 * (-0.125 + 2) = 0.9375.
            t -= 2.0f;
            return 0.5f * (t * t * t + 2.0f);
        case Ease::InQuart: return t * t * t * t;
        // An even power loses the sign of t - 1, so the result is negated, unlike in the cubic and
        // quintic forms.
        case Ease::OutQuart: t -= 1.0f; return -(t * t * t * t - 1.0f);
        case Ease::InOutQuart:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t * t;
            t -= 2.0f;
            return -0.5f * (t * t * t * t - 2.0f);
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: t -= 1.0f; return t * t * t * t * t + 1.0f;
        case Ease::InOutQuint:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t * t * t;
            t -= 2.0f;
            return 0.5f * (t * t * t * t * t + 2.0f);
        // The power alone would give 2^-10, about 0.001, at t = 0, so the start is returned
        // exactly.
        case Ease::InExpo: return t == 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo: return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t == 0.0f || t == 1.0f) return t;
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * std::exp2(10.0f * (t - 1.0f));
            return 0.5f * (2.0f - std::exp2(-10.0f * (t - 1.0f)));
        // The clamp above keeps 1 - t * t from going negative under the root.
        case Ease::InCirc: return -(std::sqrt(1.0f - t * t) - 1.0f);
        case Ease::OutCirc: t -= 1.0f; return std::sqrt(1.0f - t * t);
        case Ease::InOutCirc:
            t *= 2.0f;
            if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
            t -= 2.0f;
            return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
        case Ease::InBack: {
            float s = params.overshoot;
            // Dips below 0 before rising: with s = 2 and t = 0.5 it gives 0.25 * (1.5 - 2) =
            // -0.125. With s = 0 it is a plain cubic.
            return t * t * ((s + 1.0f) * t - s);
        }
        case Ease::OutBack: {
            float s = params.overshoot;
            t -= 1.0f;
            return t * t * ((s + 1.0f) * t + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would also halve the overshoot; the larger
            // s makes up for that.
            float s = params.overshoot * 1.525f;
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
            t -= 2.0f;
            return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
        }
        case Ease::InElastic: {
            // The decaying factor is still 2^-10 at the far end, so both ends are returned exactly
            // instead of computed.
            if (t == 0.0f || t == 1.0f) return t;
            auto [a, p, s] = Elastic(params, 0.3f);
            t -= 1.0f;
            return -(a * std::exp2(10.0f * t) * std::sin((t - s) * kTwoPi / p));
        }
        case Ease::OutElastic: {
            if (t == 0.0f || t == 1.0f) return t;
            auto [a, p, s] = Elastic(params, 0.3f);
            return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
        }
        case Ease::InOutElastic: {
            if (t == 0.0f || t == 1.0f) return t;
            auto [a, p, s] = Elastic(params, 0.45f);
            // Now runs from -1 to 1, so a period of 0.45 spans 0.225 of the original progress.
            // Both branches meet at 0.5 when t is 0.
            t = t * 2.0f - 1.0f;
            if (t < 0.0f) return -0.5f * (a * std::exp2(10.0f * t) * std::sin((t - s) * kTwoPi / p));
            return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + 1.0f;
        }
        // The out bounce turned around in both time and height.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f;
            return OutBounce(2.0f * t - 1.0f) * 0.5f + 0.5f;
    }
    // Reached only by a value outside the enum, which then acts as linear, in line with the name
    // EaseName gives it.
    return t;
}

std::optional<Ease> EasingFromName(std::string_view name) {
    const std::string key = Normalised(name);
    // A name made only of separators, such as "--", ends up here as well.
    if (key.empty()) return std::nullopt;
    for (int i = 0; i < kEaseCount; ++i) {
        // Table names are normalised again on each lookup, so resolve a name once and keep the
        // Ease rather than calling this every frame.
        if (Normalised(kNames[size_t(i)]) == key) return Ease(i);
    }
    return std::nullopt;
}

std::string_view EaseName(Ease e) {
    // As an unsigned number a negative value turns huge, so the single upper bound check covers
    // both sides.
    const auto i = size_t(e);
    return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

Ease EasingFromNameOr(std::string_view name, std::string_view where, Ease fallback) {
    if (auto e = EasingFromName(name)) return *e;
    // The caller's where text leads the message, to show which data held the unknown name.
    Log::Warning(std::string(where) + ": unknown easing \"" + std::string(name) + "\", using " +
                 std::string(EaseName(fallback)));
    return fallback;
}

}  // namespace pel
