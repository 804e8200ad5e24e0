#pragma once
// Turns SDL's keyboard, mouse, finger and game-controller events into the game's device state.
//
// The main loop hands every polled event to HandleEvent, then calls InputSystem::BeginFrame. Positions
// are converted to drawable pixels with the origin at the lower-left corner. Touches drive the pointer
// inside the core, so the mouse events SDL makes up from touches (and the touches it makes up from the
// mouse) are dropped here to avoid counting one finger twice.
#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <utility>

#include "core/input/input_system.h"

namespace pel {

class SdlInputBackend {
public:
    // `window` is used for coordinates when an event names no window SDL still knows; may be null.
    explicit SdlInputBackend(InputSystem& input, SDL_Window* window = nullptr);
    ~SdlInputBackend();
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    // Opens every game controller already connected. Slow on some systems, so the caller may do it after
    // the first frame is on screen; controllers plugged in later arrive as events.
    void OpenConnectedControllers();

    // True when the event was an input event (whether or not it changed anything).
    bool HandleEvent(const SDL_Event& e);

    int openControllerCount() const { return int(controllers_.size()); }

private:
    Vec2 ToPixels(Uint32 windowID, float x, float y, bool normalised) const;
    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID id);
    int TouchIdFor(SDL_TouchID touch, SDL_FingerID finger, bool create);

    InputSystem& input_;
    SDL_Window* window_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> touchIds_;
};

}  // namespace pel
