#pragma once
// Scales an object's width to half the view's width (times a multiplier), for backdrops that must
// always span the screen.
#include "core/object.h"

namespace pel {

class Camera;

class StretchToFitCamera : public Component {
public:
    // ---- set on the scene object ----
    float multiplier = 1;
    Ref<Camera> cam;

    void OnUpdate() override;
};

}  // namespace pel
