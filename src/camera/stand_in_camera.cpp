#include "camera/stand_in_camera.h"

#include "core/log.h"
#include "core/registry.h"
#include "core/scene2d/camera.h"

namespace pel {

PEL_REGISTER_COMPONENT(StandInCamera) {}

void StandInCamera::OnCreate() {
    camera = GetComponent<Camera>();
    if (!camera)
        Log::Warning("StandInCamera on '" + gameObject()->name() +
                     "': no Camera on the same object; it stands in for nothing");
}

// Also after every per-frame step, so that each frame is drawn with the cameras as they stand at its end.
// The stand-in carries no "MainCamera" tag, so it never counts itself.
void StandInCamera::StandAsideIfShown() {
    if (Camera* own = camera.get()) own->SetEnabled(Camera::main() == nullptr);
}

}  // namespace pel
