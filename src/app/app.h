#pragma once

namespace pel {
// The game's entry point: parses the command line and runs the window or the headless mode.
int RunApp(int argc, char** argv);
}
