/*
 * Converts keys to names and back through one table indexed by the enum value, so both directions
 * always agree on spelling.
 */
#include "core/input/key.h"

#include <array>

#include "core/input/names.h"

namespace pel {
namespace {
// Must list the names in the exact order of Key. A missing entry still compiles, but shifts the
// names after it and leaves an empty one at the end.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Unknown",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Left", "Right", "Up", "Down",
    "Return", "Escape", "Space", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt", "LeftShift", "RightShift",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Semicolon", "Apostrophe", "Comma", "Period", "Slash",
    "Backslash", "Grave",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadEnter", "KeypadPlus", "KeypadMinus",
};
}  // namespace

std::string_view KeyName(Key k) {
    int i = static_cast<int>(k);
    return i >= 0 && i < kKeyCount ? kNames[size_t(i)] : kNames[0];
}

std::optional<Key> KeyFromName(std::string_view name) {
    auto i = input_detail::FindName(kNames, name, true);
    // Index 0 is the "Unknown" placeholder, so that text is refused like a name not in the table.
    if (!i || *i == 0) return std::nullopt;
    return static_cast<Key>(*i);
}

}  // namespace pel
