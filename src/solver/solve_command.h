#pragma once
#include "app/app_options.h"

namespace pel {
// `pellimor --solve LEVEL`: prints the least lifts and each solution's input script. Returns 0 when the
// exit was reached by a checked solution, 3 when the solver found none within its bounds (or the level
// has none), and 1 when the level cannot be read or a solution failed in the real game.
int RunSolveCommand(const AppOptions& options);
}  // namespace pel
