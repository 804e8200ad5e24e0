/*
 * Flips a flag on the key combination and writes its inverse to the enabled state of the pan and
 * the follow on each update, so both are held off while the flag is set.
 */
#include "camera/cinematic_camera.h"

#include "camera/camera_mouse_pan.h"
#include "camera/camera_player_follow.h"
#include "core/application.h"
#include "core/input/input_system.h"
#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(CinematicCamera) {
    type.Field("acceleration", &CinematicCamera::acceleration);
    type.Field("maxSpeed", &CinematicCamera::maxSpeed);
    type.Field("xTarget", &CinematicCamera::xTarget);
    type.Field("camMousePan", &CinematicCamera::camMousePan);
    type.State("isActive", [](const CinematicCamera& c) { return c.isActive; });
}

void CinematicCamera::OnCreate() {
    camPlayerFollow = GetComponent<CameraPlayerFollow>();
    // isEditor is a constant false, so this call is made whenever the component is created.
    if (!Application::isEditor) SetEnabled(false);
}

void CinematicCamera::OnUpdate() {
    if (InputSystem::Exists()) {
        const InputSystem& in = InputSystem::Get();
        if (in.GetKey(Key::LeftCtrl) && in.GetKeyDown(Key::C)) isActive = !isActive;
    }
    // The pan has to go off too, because its own update switches the follow back on.
    if (CameraMousePan* pan = camMousePan.get()) pan->SetEnabled(!isActive);
    if (CameraPlayerFollow* follow = camPlayerFollow.get()) follow->SetEnabled(!isActive);
}

}  // namespace pel
