#pragma once
// Keyboard keys by what their key cap says (the layout's letter, not the physical position), so that
// "R to restart" means the key marked R on any layout.
#include <optional>
#include <string_view>

namespace pel {

enum class Key : int {
    Unknown = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Left, Right, Up, Down,
    Return, Escape, Space, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftCtrl, RightCtrl, LeftAlt, RightAlt, LeftShift, RightShift,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Apostrophe, Comma, Period, Slash, Backslash, Grave,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, KeypadPlus, KeypadMinus,
    Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// The name used in bindings files ("Space", "LeftCtrl", "F1", "A"). Unknown keys give "Unknown".
std::string_view KeyName(Key k);
// The inverse of KeyName; case-insensitive so that hand-written files may say "space".
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace pel
