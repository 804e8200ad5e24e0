#pragma once
// SDL's key, controller-button and controller-axis codes in the game's own terms.
#include <SDL2/SDL.h>

#include <optional>

#include "core/input/gamepad.h"
#include "core/input/key.h"

namespace pel {

// Key::Unknown for keys the game has no name for.
Key KeyFromSdl(SDL_Keycode code);
std::optional<GamepadButton> GamepadButtonFromSdl(Uint8 button);
std::optional<GamepadAxis> GamepadAxisFromSdl(Uint8 axis);

}  // namespace pel
