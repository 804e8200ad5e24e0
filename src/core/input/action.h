#pragma once
// The game's named input actions and the input players that carry them.
#include <array>
#include <optional>
#include <string_view>

namespace pel {

enum class Action : int { Horizontal, Vertical, Use, Undo, Redo, Restart, Quit, OpenMenu, Hint, Count };
inline constexpr int kActionCount = static_cast<int>(Action::Count);

// Axes read -1..1; buttons are pressed or not (their axis reading is 0 or 1).
constexpr bool IsAxisAction(Action a) { return a == Action::Horizontal || a == Action::Vertical; }

// "Horizontal", "Vertical", "Use", "Undo", "Redo", "Restart", "Quit", "Open Menu", "Hint".
std::string_view ActionName(Action a);
// Exact match on those names.
std::optional<Action> ActionFromName(std::string_view name);

// Input player 0 is the player's own devices; the system player carries actions that are not about the
// robot (leaving the game, opening the menu from the keyboard).
inline constexpr int kPlayerZero = 0;
inline constexpr int kSystemPlayer = -1;
inline constexpr std::array<int, 2> kInputPlayers = {kPlayerZero, kSystemPlayer};

constexpr bool IsInputPlayer(int id) { return id == kPlayerZero || id == kSystemPlayer; }
// 0 for player 0, 1 for the system player; only valid for IsInputPlayer ids.
constexpr int InputPlayerIndex(int id) { return id == kSystemPlayer ? 1 : 0; }

}  // namespace pel
