/*
 * Draws the loaded scenes once into a headless window of the given size and saves that picture,
 * with the window living only for this call.
 */
#include "app/offscreen_frame.h"

#include "app/view_options.h"

#include "core/log.h"
#include "core/render/renderer.h"
#include "core/render/screenshot.h"
#include "core/scene_draw/scene_draw.h"
#include "sdl/sdl_window.h"

namespace pel {

bool SaveOffscreenScreenshot(const std::string& path, int width, int height, const std::string& assetsRoot) {
    WindowSettings settings;
    settings.title = "Pellimor screenshot";
    settings.width = width;
    settings.height = height;
    settings.headless = true;
    settings.vsync = false;
    settings.targetFrameRate = 0;
    std::string error;
    std::unique_ptr<Window> window = CreateSdlWindow(settings, &error);
    if (!window) return false;  // CreateSdlWindow has said why
    bool saved = false;
    {
        // Both hold GL objects, so they go before the window's context does.
        SceneDraw draw(assetsRoot);
        Renderer renderer;
        // Framing also sets Application::viewRect, so cameras stand as they would in a window of
        // this size.
        draw.DrawFramed(renderer, *window, FrameGameView({width, height}));
        // The picture is read while the context is alive and nothing has been presented, so the
        // drawn frame is still there.
        saved = SaveScreenshot(*window, path);
    }
    if (saved) Log::Info("screenshot: saved " + std::to_string(width) + "x" + std::to_string(height) + " frame to " + path);
    return saved;
}

}  // namespace pel
