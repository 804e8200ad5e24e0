#pragma once
// The base of the per-frame input components, with the input mode shared by the whole game and a debug
// teleport: Ctrl+T (cheats on) or, once armed, the next pointer press sends the robot to the pointer.
#include <cstdint>

#include "core/object.h"
#include "core/registry.h"

namespace pel {

class PlayerInput : public Component {
public:
    // CONTROLLER: keyboard or gamepad. MOUSE: pointer or touch, with the on-screen controls shown.
    enum class InputMode : int32_t { CONTROLLER = 0, MOUSE = 1 };

    // ---- set on the scene object ----
    bool isActive = false;  // enables the debug teleport

    bool debugTeleportActive = false;  // the next pointer press teleports the robot
    bool prepareDebugTeleport = false; // arms debugTeleportActive on the next frame

    // Decided when the level-wide input starts; survives scene changes.
    static inline InputMode inputMode = InputMode::CONTROLLER;
    static InputMode GetInputMode() { return inputMode; }
    static void SetInputMode(InputMode m) { inputMode = m; }
    static void ShowOnScreenInput() { inputMode = InputMode::MOUSE; }
    static void HideOnScreenInput() { inputMode = InputMode::CONTROLLER; }

    // The same two for interface bindings, which call operations of a component.
    void ShowOnScreenInputNow() { ShowOnScreenInput(); }
    void HideOnScreenInputNow() { HideOnScreenInput(); }

    void SetDebugTeleportActive(bool active) { prepareDebugTeleport = active; }
    void ToggleInput() { isActive = !isActive; }

    // The per-frame step (the debug teleport); subclasses replace it and may call it.
    void OnUpdate() override;
};

PEL_ENUM_NAMES(PlayerInput::InputMode, {"CONTROLLER", PlayerInput::InputMode::CONTROLLER},
               {"MOUSE", PlayerInput::InputMode::MOUSE})

}  // namespace pel
