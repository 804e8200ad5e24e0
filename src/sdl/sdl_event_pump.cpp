/*
 * Each Pump drains SDL's event queue, passing every event to the input backend while noting focus,
 * quit and full-screen changes for the application.
 */
#include "sdl/sdl_event_pump.h"

#include <SDL.h>

#include <string>

#include "core/application.h"
#include "core/log.h"
#include "sdl/sdl_input_backend.h"
#include "sdl/sdl_window.h"

namespace pel {

namespace {

// F11 alone, or Alt+Return: the usual full-screen keys on desktops.
bool IsFullScreenToggle(const SDL_Event& e) {
    // A held key repeats its key-down, which would otherwise flip full screen back and forth.
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    const SDL_Keycode k = e.key.keysym.sym;
    // Caps Lock and Num Lock are not in the mask, so they don't stop F11.
    if (k == SDLK_F11) return (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_SHIFT | KMOD_GUI)) == 0;
    return (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0;
}

}  // namespace

SdlEventPump::SdlEventPump(InputSystem& input)
    : input_(std::make_unique<SdlInputBackend>(input, SDL_GL_GetCurrentWindow())) {}

// Defined here, where SdlInputBackend is complete, as unique_ptr's deleter requires.
SdlEventPump::~SdlEventPump() = default;

PumpedEvents SdlEventPump::Pump() {
    PumpedEvents out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (IsSdlQuitEvent(e)) out.quit = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::isFocused = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::isFocused = false;
        // Toggle keys are not held back: the Return of Alt+Return goes to the backend too.
        input_->HandleEvent(e);
        // Two presses in one frame cancel out, as they would a frame apart.
        if (IsFullScreenToggle(e)) out.toggleFullScreen = !out.toggleFullScreen;
    }
    return out;
}

void SdlEventPump::WaitForEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

void SdlEventPump::StartControllers() {
    // Failure costs only the controllers; Pump goes on handling other events.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) input_->OpenConnectedControllers();
    else Log::Warning(std::string("input: no game controller support (") + SDL_GetError() + ")");
}

}  // namespace pel
