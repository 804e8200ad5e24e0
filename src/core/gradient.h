#pragma once
// A colour gradient of keys over 0..1, evaluated by linear blending between neighbouring keys.
#include <vector>

#include "core/registry.h"

namespace pel {

struct GradientKey {
    float time = 0;
    Color color;
};
PEL_RECORD_CODEC(GradientKey)

struct Gradient {
    std::vector<GradientKey> keys;  // in time order
    Color Evaluate(float t) const;
};
PEL_RECORD_CODEC(Gradient)

}  // namespace pel
