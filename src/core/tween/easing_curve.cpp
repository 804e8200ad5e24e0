/*
 * Interpolates between keyframes with cubic Hermite polynomials. The constructor leaves the keys
 * sorted by time, and Evaluate relies on that order to binary-search the segment around t.
 */
#include "core/tween/easing_curve.h"

#include <algorithm>
#include <cmath>

namespace pel {

EasingCurve::EasingCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

EasingCurve EasingCurve::Linear() { return EasingCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }

float EasingCurve::Evaluate(float t) const {
    if (keys_.empty()) return t;
    // Together with the next check this ensures the search below finds neither begin nor end, so
    // both neighbours exist.
    if (std::isnan(t) || t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;

    // First key strictly after t; the segment is [hi - 1, hi].
    auto hiIt = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](float v, const CurveKey& k) { return v < k.time; });
    const CurveKey& k1 = *hiIt;
    const CurveKey& k0 = *(hiIt - 1);
    const float span = k1.time - k0.time;
    if (!(span > 0.0f)) return k1.value;
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    const float s = (t - k0.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so span rescales them to s. Keys (0,0) and (2,4) with
    // slopes of 2 give 0.5 + 2 - 0.5 = 2 at t = 1.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

}  // namespace pel
