/*
 * Blends colours between neighbouring keys and registers both record types by field name.
 */
#include "core/gradient.h"

namespace pel {

PEL_REGISTER_RECORD(GradientKey) {
    type.Field("time", &GradientKey::time);
    type.Field("color", &GradientKey::color);
}

PEL_REGISTER_RECORD(Gradient) { type.Field("keys", &Gradient::keys); }

Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return {1, 1, 1, 1};
    // Times outside the keys clamp to the end colours.
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            float span = b.time - a.time;
            // With keys at 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4, a quarter of the way.
            return Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.f);
        }
    }
    return keys.back().color;
}

}  // namespace pel
