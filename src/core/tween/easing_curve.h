#pragma once
// Authored easing curves: keyframes with tangents, evaluated as cubic Hermite segments.
#include <vector>

namespace pel {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at this key
    float outTangent = 0;  // slope leaving this key
};

class EasingCurve {
public:
    EasingCurve() = default;
    // Keys are sorted by time here, so data written in any order still evaluates left to right.
    explicit EasingCurve(std::vector<CurveKey> keys);

    // Straight line from (0,0) to (1,1), the shape of an empty authored curve.
    static EasingCurve Linear();

    // Value at t. Before the first key and after the last the curve holds the end values. With no keys the
    // curve is the identity, so a tween with an empty authored curve still travels. An infinite tangent on
    // either side of a segment makes it a step that holds the left key's value.
    float Evaluate(float t) const;

    const std::vector<CurveKey>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }

private:
    std::vector<CurveKey> keys_;
};

}  // namespace pel
