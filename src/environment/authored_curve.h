#pragma once
// An easing curve written in data as a list of keys, each (time, value) or (time, value, inTangent,
// outTangent):
//
//   tweenCurve = [(0, 0, 0, 2.5), (0.7, 1.08), (1, 1)]
//
// An empty list (or none) is the empty curve, which eases linearly. The curve is shared, so tweens can
// hold it without copying.
#include <memory>

#include "core/registry.h"
#include "core/tween/easing_curve.h"

namespace pel {

struct AuthoredCurve {
    std::shared_ptr<const EasingCurve> curve;

    bool empty() const { return !curve || curve->Empty(); }
    float Evaluate(float t) const { return curve ? curve->Evaluate(t) : t; }
    // The curve to hand to a tween: never null.
    std::shared_ptr<const EasingCurve> get() const {
        return curve ? curve : std::make_shared<const EasingCurve>(EasingCurve::Linear());
    }
};

template <>
struct FieldCodec<AuthoredCurve> {
    static bool Parse(AuthoredCurve& out, const DataValue& v, LoadContext& ctx);
    static Json Dump(const AuthoredCurve& c);
};

}  // namespace pel
