/*
 * Turns a press in the level into a target for the inherited pathfinding. Each update first asks
 * PointerDrivesRobot; if the answer is no, the route is dropped and the base update is skipped,
 * otherwise a press becomes a cell through CellAtScreenPoint and goes to SetTarget before the base
 * update runs.
 */
#include "player/click_to_move.h"

#include <cmath>

#include "camera/camera_mouse_pan.h"
#include "core/input/input_system.h"
#include "core/registry.h"
#include "core/scene2d/camera.h"
#include "grid/utils.h"
#include "player/player_input.h"
#include "ui/pause_menu.h"

namespace pel {

PEL_REGISTER_COMPONENT(ClickToMove) { type.Inherit<Pathfinding>(); }

bool ClickToMove::PointerDrivesRobot() {
    if (PlayerInput::inputMode != PlayerInput::InputMode::MOUSE) return false;
    if (!InputSystem::Exists()) return true;
    const InputSystem& in = InputSystem::Get();
    return std::fabs(in.GetAxis(kPlayerZero, "Horizontal")) <= handInputThreshold &&
           std::fabs(in.GetAxis(kPlayerZero, "Vertical")) <= handInputThreshold;
}

std::optional<Vec2i> ClickToMove::CellAtScreenPoint(Vec2 pixels) {
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    // The depth is the camera's distance from the plane z = 0, where Movement keeps the robot: a
    // camera at z = -10 gives 10.
    const Vec3 world = cam->ScreenToWorldPoint({pixels.x, pixels.y, std::fabs(cam->position().z)});
    return Utils::SnapToGridInt(world, 2);
}

void ClickToMove::OnUpdate() {
    if (!PointerDrivesRobot()) {
        // The directional input has the robot: only take the dots away.
        if (!steps.empty()) StopPathfinding();
        isWalkingOnPath = false;
        return;
    }
    // The pause menu blocks new targets only; the base update below still runs.
    if (!PauseMenu::GetIsActive() && InputSystem::Exists()) {
        const InputSystem& in = InputSystem::Get();
        // A second finger is a gesture, not a tap on a cell.
        if (in.GetMouseButtonDown(0) && in.touchCount() <= 1 && !CameraMousePan::IsPointerOverUIObject())
            if (std::optional<Vec2i> cell = CellAtScreenPoint(in.pointerPosition())) SetTarget(*cell);
    }
    Pathfinding::OnUpdate();
}

}  // namespace pel
