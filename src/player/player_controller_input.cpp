#include "player/player_controller_input.h"

#include <cmath>

#include "player/carry.h"
#include "player/click_to_move.h"
#include "player/movement.h"
#include "ui/pause_menu.h"

namespace pel {

PEL_REGISTER_COMPONENT(PlayerControllerInput) {
    type.Inherit<PlayerInput>();
    type.Field("movement", &PlayerControllerInput::movement);
    type.Field("carry", &PlayerControllerInput::carry);
}

void PlayerControllerInput::OnStart() {
    if (InputSystem::Exists()) inputPlayer = InputSystem::Get().GetPlayer(kPlayerZero);
    clickToMove = GetComponent<ClickToMove>();
    if (!clickToMove) clickToMove = gameObject()->AddComponent<ClickToMove>();
}

void PlayerControllerInput::OnUpdate() {
    // With the menu open the robot gets no Walk call at all and keeps its last walk input.
    if (PauseMenu::GetIsActive()) return;
    PlayerInput::OnUpdate();

    const float h = inputPlayer.GetAxis("Horizontal");
    const float v = inputPlayer.GetAxis("Vertical");
    // Only one of the two may give the robot its walk input in a frame.
    const bool pointerWalks = clickToMove && ClickToMove::PointerDrivesRobot();
    if (Movement* m = movement.get(); m && !pointerWalks) {
        m->nudgeToMiddle = false;
        if (std::fabs(h) > std::fabs(v)) {
            m->Walk(h);
        } else {
            m->Walk(0);
            if (std::fabs(v) > 0.01f) m->Look(v);
        }
    }
    if (inputPlayer.GetButtonDown("Use"))
        if (Carry* c = carry.get()) c->LiftOrDrop();
}

}  // namespace pel
