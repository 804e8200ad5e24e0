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
// The stand-in carries no "MainCamera" tag, so it never counts itself. The main camera is looked for only
// when some camera has been switched on or off since the last look, not every frame.
void StandInCamera::StandAsideIfShown() {
    Camera* own = camera.get();
    if (!own || Camera::switches() == seenSwitches_) return;
    own->SetEnabled(Camera::main() == nullptr);
    seenSwitches_ = Camera::switches();  // after its own switch, which changes nothing of the answer
}

}  // namespace pel
