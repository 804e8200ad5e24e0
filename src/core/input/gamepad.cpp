/*
 * Translates controller buttons and axes to and from text through constant tables indexed by enum
 * value. Lookup serves every enum-to-text function, while the two parsers search the file-name
 * tables and cast the index found back to the enum.
 */
#include "core/input/gamepad.h"

#include <array>

#include "core/input/names.h"

namespace pel {
namespace {
// The order must follow GamepadButton exactly. A missing entry would still compile, leaving an
// empty name at the end.
constexpr std::array<std::string_view, kGamepadButtonCount> kButtonNames = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder", "RightShoulder",
    "DpadUp", "DpadDown", "DpadLeft", "DpadRight",
};
// Same order as above, but for display only; GamepadButtonFromName searches kButtonNames.
constexpr std::array<std::string_view, kGamepadButtonCount> kButtonDisplayNames = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "Left Stick", "Right Stick", "Left Shoulder", "Right Shoulder",
    "D-Pad Up", "D-Pad Down", "D-Pad Left", "D-Pad Right",
};
constexpr std::array<std::string_view, kGamepadAxisCount> kAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger",
};

template <class E, size_t N>
std::string_view Lookup(const std::array<std::string_view, N>& table, E e) {
    // A negative value turns into a huge size_t, so one comparison rejects both ends, and Count
    // itself gives an empty name.
    auto i = static_cast<size_t>(e);
    return i < N ? table[i] : std::string_view();
}
}  // namespace

std::string_view GamepadButtonName(GamepadButton b) { return Lookup(kButtonNames, b); }
std::string_view GamepadAxisName(GamepadAxis a) { return Lookup(kAxisNames, a); }
std::string_view GamepadButtonDisplayName(GamepadButton b) { return Lookup(kButtonDisplayNames, b); }

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    auto i = input_detail::FindName(kButtonNames, name, true);
    return i ? std::optional(static_cast<GamepadButton>(*i)) : std::nullopt;
}

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    auto i = input_detail::FindName(kAxisNames, name, true);
    return i ? std::optional(static_cast<GamepadAxis>(*i)) : std::nullopt;
}

}  // namespace pel
