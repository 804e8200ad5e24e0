#pragma once
// The easing a tween uses: a Penner easing with its parameters, or an authored curve when one is set.
#include <memory>

#include "core/tween/easing.h"
#include "core/tween/easing_curve.h"

namespace pel {

struct TweenEasing {
    Ease ease = kDefaultEase;
    EaseParams params;
    std::shared_ptr<const EasingCurve> curve;  // wins over `ease` when set

    float Evaluate(float t) const { return curve ? curve->Evaluate(t) : EvaluateEase(ease, t, params); }
};

}  // namespace pel
