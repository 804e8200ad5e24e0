#pragma once
// The level-wide actions: "Restart" on the player's devices restarts the level (even with the pause
// menu open), "Quit" on the system input quits at once. Decides the input mode when it starts.
#include "core/input/input_system.h"
#include "core/object.h"

namespace pel {

class InputCommon : public Component {
public:
    InputPlayer inputPlayer;        // input player 0, taken at creation
    InputPlayer systemInputPlayer;  // the system input player, taken at creation

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace pel
