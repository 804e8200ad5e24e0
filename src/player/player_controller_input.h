#pragma once
// Drives the robot from the input player's "Horizontal", "Vertical" and "Use". The larger axis wins: a
// horizontal push walks, a vertical one looks up or down (a tie counts as vertical). In MOUSE mode the
// robot's click-to-move walks it whenever no direction is held; this component makes sure the robot has one.
#include "core/input/input_system.h"
#include "player/player_input.h"

namespace pel {

class Carry;
class ClickToMove;
class Movement;

class PlayerControllerInput : public PlayerInput {
public:
    // ---- set on the scene object ----
    Ref<Movement> movement;
    Ref<Carry> carry;

    InputPlayer inputPlayer;  // input player 0, taken before the first frame
    Ref<ClickToMove> clickToMove;  // on the same object; added before the first frame when missing

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace pel
