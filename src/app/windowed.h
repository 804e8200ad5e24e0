#pragma once
#include "app/app_options.h"

namespace pel {
// Runs the game in a window with sound. Returns the process exit code.
int RunWindowed(const AppOptions& options);
}  // namespace pel
