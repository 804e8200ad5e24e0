#pragma once
#include "app/app_options.h"

namespace pel {
// Runs the game without a window or audio device for options.frames frames of options.dt seconds each
// (stopping early when the game asks to quit), then writes the dump when one is asked for, and last
// draws the final frame off screen into --screenshot when one is asked for (the only use of GL in a
// headless run). Returns the process exit code: 0, or 1 when the content, the level, the input script,
// the dump file or the screenshot fails.
int RunHeadless(const AppOptions& options);
}  // namespace pel
