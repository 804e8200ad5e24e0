/*
 * Rewrites the local x scale from the camera on each update.
 */
#include "camera/stretch_to_fit_camera.h"

#include "core/registry.h"
#include "core/scene2d/camera.h"

namespace pel {

PEL_REGISTER_COMPONENT(StretchToFitCamera) {
    type.Field("multiplier", &StretchToFitCamera::multiplier);
    type.Field("cam", &StretchToFitCamera::cam);
}

void StretchToFitCamera::OnUpdate() {
    Camera* c = cam.get();
    if (!c) return;
    Vec3 s = transform().localScale();
    // Half height times aspect is half the width: size 10 at aspect 1.6 gives 16.
    transform().SetLocalScale({c->orthographicSize * c->aspect() * multiplier, s.y, s.z});
}

}  // namespace pel
