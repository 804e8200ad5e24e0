#pragma once
// Headless screenshots: what the loaded scenes show now, drawn off screen (SDL's offscreen driver, an
// offscreen frame of the asked size) with the same scene drawing as the window, and saved as PNG. Only
// this touches GL in a headless run, and only when a screenshot is asked for.
#include <string>

namespace pel {

// False, with the reason logged, when there is no GL or the file cannot be written.
bool SaveOffscreenScreenshot(const std::string& path, int width, int height, const std::string& assetsRoot);

}  // namespace pel
