#pragma once
// Lets the pointer drag the camera sideways in CONTROLLER mode (on a touch screen the on-screen controls
// take the pointer instead). While a drag lasts the camera follow is off and the scene follows the
// pointer one to one; the first frame without a drag switches the follow back on and the camera drifts
// back to the robot. A press that starts on an interface element does not drag, and the drag stops
// while the pointer is over one.
#include "core/object.h"
#include "player/player_input.h"

namespace pel {

class Camera;
class CameraPlayerFollow;

class CameraMousePan : public PlayerInput {
public:
    static constexpr float scrollRange = 30;  // the camera's x stays within -30..30
    // The camera is being dragged this frame (the touch controls hide meanwhile).
    static inline bool isScrolling = false;

    // ---- set on the scene object ----
    Ref<Camera> cam;

    // ---- run-time state ----
    Ref<CameraPlayerFollow> cameraPlayerFollow;  // on the camera, taken before the first frame
    float pMouseX = 0;                           // pointer x (pixels) at the last drag step

    // Whether an interface element lies under the pointer.
    static bool IsPointerOverUIObject();

    void OnStart() override;
    // Replaces the debug teleport of the base.
    void OnUpdate() override;
};

}  // namespace pel
