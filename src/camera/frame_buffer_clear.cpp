/*
 * Compares the main view with the recorded size and aspect; a difference enables the clearing
 * camera, and the next update disables it and records the new values. Zeroing the record at start
 * makes the first comparison report a change.
 */
#include "camera/frame_buffer_clear.h"

#include <cmath>

#include "core/registry.h"
#include "core/scene2d/camera.h"

namespace pel {

PEL_REGISTER_COMPONENT(FrameBufferClear) {
    type.Field("mainCam", &FrameBufferClear::mainCam);
    type.State("hasCameraChanged", [](const FrameBufferClear& f) { return f.hasCameraChanged; });
}

void FrameBufferClear::OnCreate() { frameBufferClearCam = GetComponent<Camera>(); }

void FrameBufferClear::OnStart() {
    camSize = 0;
    camAspect = 0;
}

void FrameBufferClear::OnUpdate() {
    Camera* main = mainCam.get();
    Camera* clear = frameBufferClearCam.get();
    if (!main || !clear) return;
    // Must come before the comparison: recording the view first stops the same change from
    // enabling the camera again.
    if (hasCameraChanged) {
        clear->SetEnabled(false);
        camSize = main->orthographicSize;
        camAspect = main->aspect();
        hasCameraChanged = false;
    }
    if (std::fabs(main->orthographicSize - camSize) > changeTolerance ||
        std::fabs(main->aspect() - camAspect) > changeTolerance) {
        clear->SetEnabled(true);
        hasCameraChanged = true;
    }
}

}  // namespace pel
