#pragma once
// What feeds an action: one key, controller button or controller axis, and which way it pushes.
#include <optional>
#include <string>
#include <string_view>

#include "core/input/gamepad.h"
#include "core/input/key.h"

namespace pel {

struct Binding {
    enum class Source : int { Key, GamepadButton, GamepadAxis };

    Source source = Source::Key;
    int code = 0;      // a Key, GamepadButton or GamepadAxis, by source
    float scale = 1;   // +1 or -1: the direction the element pushes an axis action

    static Binding OfKey(Key k, float scale = 1) { return {Source::Key, int(k), scale}; }
    static Binding OfButton(GamepadButton b, float scale = 1) { return {Source::GamepadButton, int(b), scale}; }
    static Binding OfAxis(GamepadAxis a, float scale = 1) { return {Source::GamepadAxis, int(a), scale}; }

    Key key() const { return static_cast<Key>(code); }
    GamepadButton button() const { return static_cast<GamepadButton>(code); }
    GamepadAxis axis() const { return static_cast<GamepadAxis>(code); }
    bool IsController() const { return source != Source::Key; }

    bool operator==(const Binding&) const = default;
};

// The text form used in bindings files: "key:Space", "button:A", "axis:LeftX", with a leading "-" for a
// negative direction ("-key:Left"). A leading "+" is accepted and means the same as none.
std::string BindingToText(const Binding& b);
// On failure returns none and says why in `error` ("unknown key 'Spcae'").
std::optional<Binding> BindingFromText(std::string_view text, std::string& error);

}  // namespace pel
