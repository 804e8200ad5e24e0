#pragma once
#include "app/app_options.h"

namespace pel {
// Runs the game (or, with --demo, the drawing test scene) in a window with sound: --size, else the size
// the player last left it at (1280 x 720 at first), full screen as last left, resizable, vsync, held to
// Application::targetFrameRate (see windowed_state.h). Game time is the real frame time, at most 0.1 s a
// frame. F11 or Alt+Return switches full screen (the game's Display takes these keys over and stores
// the choice); the game may also set Application::fullScreen or ask to quit. With --screenshot the frame after --frames frames is saved and the run ends.
// Returns the process exit code: 1 when there is no display (with the window module's message) or the
// content fails to load.
int RunWindowed(const AppOptions& options);
}  // namespace pel
