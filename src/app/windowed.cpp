#include "app/windowed.h"

#include <cstdio>

namespace pel {

// The window, renderer and audio device come later; until then only the headless mode runs.
int RunWindowed(const AppOptions&) {
    std::fprintf(stderr,
                 "pellimor: the window mode is not available yet in this build.\n"
                 "Run the game without a window instead: pellimor --headless [options] (see --help).\n");
    return 1;
}

}  // namespace pel
