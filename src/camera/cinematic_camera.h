#pragma once
// A development aid for filming: Left Ctrl + C frees the camera from the player and from the mouse pan.
// Outside the authoring environment it switches itself off when made.
#include "core/object.h"

namespace pel {

class CameraMousePan;
class CameraPlayerFollow;

class CinematicCamera : public Component {
public:
    // ---- set on the scene object ----
    float acceleration = 0;  // kept for the data
    float maxSpeed = 0;      // kept for the data
    float xTarget = 0;       // unused
    Ref<CameraMousePan> camMousePan;  // the mouse-pan input on the camera

    // ---- run-time state ----
    Ref<CameraPlayerFollow> camPlayerFollow;  // on the same object
    bool isActive = false;

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace pel
