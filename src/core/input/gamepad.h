#pragma once
// Game-controller elements in the common layout: four face buttons named by the bottom, right, left and
// top positions (A, B, X, Y), Back, Guide and Start, stick clicks, shoulders and the d-pad.
//
// Axis conventions: sticks read -1..1 with right and UP positive (the backend flips the device's
// down-positive y), triggers read 0..1.
#include <optional>
#include <string_view>

namespace pel {

enum class GamepadButton : int {
    A, B, X, Y,
    Back, Guide, Start,
    LeftStick, RightStick,
    LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};

enum class GamepadAxis : int {
    LeftX, LeftY, RightX, RightY,
    LeftTrigger, RightTrigger,
    Count
};

inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);
inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

// Names used in bindings files ("A", "Start", "DpadUp", "LeftX").
std::string_view GamepadButtonName(GamepadButton b);
std::string_view GamepadAxisName(GamepadAxis a);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);

// The name shown to the player in prompts ("A", "Start", "Left Shoulder", "D-Pad Up").
std::string_view GamepadButtonDisplayName(GamepadButton b);

// True for the four stick axes, which share the stick dead zone; triggers have none.
constexpr bool IsStickAxis(GamepadAxis a) { return static_cast<int>(a) <= static_cast<int>(GamepadAxis::RightY); }

}  // namespace pel
