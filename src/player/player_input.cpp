/*
 * Runs the debug teleport and exposes the input switches as operations. Nothing happens while the
 * menu is open or isActive is off, so a request to arm the teleport waits until then.
 */
#include "player/player_input.h"

#include <cmath>

#include "core/ui/operations.h"
#include "core/input/input_system.h"
#include "core/scene2d/camera.h"
#include "player/teleport.h"
#include "progress/settings.h"
#include "ui/pause_menu.h"

namespace pel {

PEL_REGISTER_COMPONENT(PlayerInput) {
    type.Field("isActive", &PlayerInput::isActive);
    type.State("debugTeleportActive", [](const PlayerInput& p) { return p.debugTeleportActive; });
    type.State("inputMode", [](const PlayerInput&) { return EnumToString(PlayerInput::inputMode); });
}

PEL_REGISTER_OPERATION(PlayerInput, "SetDebugTeleportActive", &PlayerInput::SetDebugTeleportActive);
PEL_REGISTER_OPERATION(PlayerInput, "ToggleInput", &PlayerInput::ToggleInput);
PEL_REGISTER_OPERATION(PlayerInput, "ShowOnScreenInputNow", &PlayerInput::ShowOnScreenInputNow);
PEL_REGISTER_OPERATION(PlayerInput, "HideOnScreenInputNow", &PlayerInput::HideOnScreenInputNow);

void PlayerInput::OnUpdate() {
    if (PauseMenu::GetIsActive() || !isActive || !InputSystem::Exists()) return;
    const InputSystem& in = InputSystem::Get();

    const bool cheat = in.IsCtrlHeld() && in.GetKeyDown(Key::T) && Settings::CheatsEnabled();
    if (cheat || (debugTeleportActive && in.GetMouseButtonDown(0))) {
        if (Camera* cam = Camera::main()) {
            const Vec2 p = in.pointerPosition();
            // The third value is the camera's distance from the plane z = 0, where teleport
            // targets lie: 10 for a camera at z = -10.
            const Vec3 w = cam->ScreenToWorldPoint({p.x, p.y, std::fabs(cam->position().z)});
            if (auto* t = gameObject()->GetComponentInParent<Teleport>()) t->TeleportTo({w.x, w.y}, false, false);
        }
        debugTeleportActive = false;
    }
    // Arming comes after the press test, so a press that arms the teleport is not also taken as
    // its target.
    if (prepareDebugTeleport) debugTeleportActive = true;
    prepareDebugTeleport = false;
}

}  // namespace pel
