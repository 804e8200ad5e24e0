#pragma once
// A test scene that exercises every part of the renderer: pixel-art sprites (flipped, tinted, dithered,
// 9-sliced), a tile layer, meshes with the scrolling, water and refraction looks, a reflection camera,
// world and interface text. `pellimor --demo` runs it.
#include <functional>
#include <memory>
#include <string>

namespace pel {

class Window;
class Renderer;

struct RenderDemoOptions {
    std::string assetsRoot;             // folder holding fonts/ and sprites/; empty: the source tree's assets
    std::function<bool()> keepRunning;  // asked before every frame (poll events here); empty: always
    int maxFrames = 0;                  // stop after this many frames; 0: no limit
    std::string screenshotPath;         // when set, the last frame is saved here as PNG
};

class RenderDemo {
public:
    explicit RenderDemo(const std::string& assetsRoot = {});
    ~RenderDemo();
    // False when the demo's assets could not be loaded (reported in the log).
    bool ok() const;
    // Submits and draws one frame at `time` seconds into the window's frame target (not presented).
    void DrawFrame(Renderer& renderer, Window& window, float time);

private:
    struct Scene;
    std::unique_ptr<Scene> scene_;
};

// Runs the demo on the window; returns 0, or 1 when its assets are missing or the screenshot failed.
int RunRenderDemo(Window& window, const RenderDemoOptions& options = {});

}  // namespace pel
