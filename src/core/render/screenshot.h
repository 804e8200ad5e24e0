#pragma once
// Screenshots: the last frame a window drew (or any render texture), saved as PNG.
#include <string>

namespace pel {

class Window;
class RenderTexture;

// False (with the reason logged) when there is no frame to read or the file cannot be written.
bool SaveScreenshot(Window& window, const std::string& path);
bool SaveRenderTexture(RenderTexture& target, const std::string& path);

}  // namespace pel
