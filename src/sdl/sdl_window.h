#pragma once
// The SDL implementation of Window: an SDL2 window with an OpenGL 3.3 core context. Headless windows use
// SDL's offscreen driver (Mesa through EGL, no display server) and are never shown.
//
// Once a window was made, the GL driver stays loaded until the process ends: unloading Mesa's EGL driver
// leaks memory inside Mesa, which the sanitizer build would report. So the video subsystem is never shut
// down here either; do not call SDL_Quit or SDL_QuitSubSystem(SDL_INIT_VIDEO) after making a window.
#include <memory>
#include <string>

#include "core/render/window.h"

union SDL_Event;

namespace pel {

// Makes the window and its context. On failure logs a clear error, puts it in *error and returns null:
// "pellimor: no display available (...); use --headless" when there is no display to open, and
// "pellimor: no OpenGL 3.3 available (...)" when there is no usable GL.
std::unique_ptr<Window> CreateSdlWindow(const WindowSettings& settings, std::string* error = nullptr);

// Handles window events the window cares about (resizes are read from SDL directly, so this only notes
// close requests). Returns true when the event asked to close the window or quit.
bool IsSdlQuitEvent(const SDL_Event& e);
// Reads every pending SDL event; true while no quit was asked. For tools and the demo only: the game's
// input code owns the event queue.
bool PumpSdlEventsUntilQuit();

}  // namespace pel
