#pragma once
// Click-to-move as the game wires it: in MOUSE input mode a click or tap in the level sends the robot
// along a route to the cell under the pointer. A press on the interface (the on-screen buttons, the
// menu) is the interface's, not a target. Holding an on-screen direction takes the robot back by hand
// and drops the route; while it is held the player input drives the robot alone, so the two never
// give the movement conflicting walk inputs in one frame.
#include <optional>

#include "core/math.h"
#include "player/pathfinding.h"

namespace pel {

class ClickToMove : public Pathfinding {
public:
    // An axis pushed further than this is a hand on the controls.
    static constexpr float handInputThreshold = 0.01f;

    // Whether the pointer, not the directional input, drives the robot this frame: MOUSE mode with
    // neither "Horizontal" nor "Vertical" of input player 0 pushed. Read from this frame's latched
    // input, so every component that asks agrees, whatever order they run in.
    static bool PointerDrivesRobot();
    // The cell under a screen point (pixels, origin lower left), through the main camera; none
    // without one.
    static std::optional<Vec2i> CellAtScreenPoint(Vec2 pixels);

    void OnUpdate() override;
};

}  // namespace pel
