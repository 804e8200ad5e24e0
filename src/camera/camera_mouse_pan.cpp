/*
 * Turns a held pointer into sideways camera movement. A press stores the pointer's x, and each
 * drag frame moves the camera by the change since the stored x, then stores the new one. The
 * follow is enabled first and disabled again once a drag is certain, so the two do not compete for
 * the camera's x.
 */
#include "camera/camera_mouse_pan.h"

#include <algorithm>

#include "camera/camera_player_follow.h"
#include "core/input/input_system.h"
#include "core/registry.h"
#include "core/scene2d/camera.h"
#include "core/ui/ui_draw.h"
#include "ui/pause_menu.h"

namespace pel {

PEL_REGISTER_COMPONENT(CameraMousePan) {
    type.Inherit<PlayerInput>();
    type.Field("cam", &CameraMousePan::cam);
    type.State("isScrolling", [](const CameraMousePan&) { return CameraMousePan::isScrolling; });
}

bool CameraMousePan::IsPointerOverUIObject() { return IsPointerOverUi(); }

void CameraMousePan::OnStart() {
    if (Camera* c = cam.get()) cameraPlayerFollow = c->GetComponent<CameraPlayerFollow>();
}

void CameraMousePan::OnUpdate() {
    isScrolling = false;
    if (PauseMenu::GetIsActive() || inputMode == InputMode::MOUSE) return;
    if (!InputSystem::Exists()) return;
    const InputSystem& in = InputSystem::Get();
    float pointerX = in.pointerPosition().x;
    if (in.GetMouseButtonDown(0) && in.touchCount() <= 1) pMouseX = pointerX;
    CameraPlayerFollow* follow = cameraPlayerFollow.get();
    if (follow) follow->SetEnabled(true);
    if (!in.GetMouseButton(0) || in.touchCount() > 1) return;
    if (IsPointerOverUIObject()) {
        // Keeps the stored x current, so the camera does not jump when the held pointer leaves the
        // element.
        pMouseX = pointerX;
        return;
    }
    Camera* c = cam.get();
    if (!c) return;
    if (follow) follow->SetEnabled(false);
    isScrolling = true;
    Vec3 p = c->position();
    float dx = pointerX - pMouseX;
    pMouseX = pointerX;
    // The view's width in world units at the camera's depth.
    float w = c->ViewportToWorldPoint({1, 0, -p.z}).x - c->ViewportToWorldPoint({0, 0, -p.z}).x;
    // Pixels become world units: 64 pixels right in a 1280-pixel view 40 units wide moves the
    // camera 2 left.
    float x = std::clamp(p.x - dx / float(c->pixelWidth()) * w, -scrollRange, scrollRange);
    c->gameObject()->SetPosition({x, p.y, p.z});
}

}  // namespace pel
