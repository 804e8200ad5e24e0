#pragma once
// Penner easing functions, picked by enum in code and by name in data.
#include <cstdint>
#include <optional>
#include <string_view>

namespace pel {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
inline constexpr int kEaseCount = int(Ease::InOutBounce) + 1;

// Tweens that do not pick an easing use this one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;

// The shape parameters. Back reads `overshoot`; Elastic reads `amplitude` (values below 1 act as 1, as in
// Penner's originals) and `period` (0 picks the classic 0.3, or 0.45 for InOut).
struct EaseParams {
    float overshoot = kDefaultOvershoot;
    float amplitude = 1.0f;
    float period = 0.0f;
};

bool IsBackEase(Ease e);
bool IsElasticEase(Ease e);

// Eased progress for t in 0..1. Back and Elastic leave 0..1 on purpose; t outside 0..1 is clamped.
float EvaluateEase(Ease e, float t, const EaseParams& params = {});

// "OutQuad", "outquad", "out-quad", "Out_Quad" and "EaseOutQuad" all name Ease::OutQuad. Unknown names give
// nullopt so the caller can say which file and field held the bad name.
std::optional<Ease> EasingFromName(std::string_view name);
// Canonical name, e.g. "OutQuad".
std::string_view EaseName(Ease e);

// For data loaders: an unknown name logs a warning naming `where` and falls back to the default easing.
Ease EasingFromNameOr(std::string_view name, std::string_view where, Ease fallback = kDefaultEase);

}  // namespace pel
