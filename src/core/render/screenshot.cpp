#include "core/render/screenshot.h"

#include "core/log.h"
#include "core/render/render_texture.h"
#include "core/render/window.h"

namespace pel {

bool SaveRenderTexture(RenderTexture& target, const std::string& path) {
    Image img = target.ReadPixels();
    if (img.empty()) {
        Log::Error("render: no frame to save as \"" + path + "\" (no GL context)");
        return false;
    }
    // The frame's alpha is coverage, not see-through-ness: a screenshot is opaque.
    for (Rgba8& p : img.pixels()) p.a = 255;
    return img.SavePng(path);
}

bool SaveScreenshot(Window& window, const std::string& path) { return SaveRenderTexture(window.frameTarget(), path); }

}  // namespace pel
