#pragma once
// Draws the current engine's scenes through SceneDraw into the test process's headless GL frame. The
// renderer's headers cannot sit next to the scene components' headers in one file, so the renderer is
// kept in here.
#include <memory>
#include <string>

#include "core/render/image.h"
#include "core/render/window.h"
#include "core/scene_draw/scene_draw.h"

namespace pel::test {

class SceneFrame {
public:
    explicit SceneFrame(const std::string& assetsRoot);
    ~SceneFrame();

    // Submits without drawing (no GL needed).
    void Submit(Vec2i size);
    // The same for a framed view on a screen of that size.
    void Submit(const ViewFrame& view, Vec2i screen);
    // Draws into the window's frame and reads it back (bottom row last, as image files are).
    Image Draw(Window& window);
    // The same framed as the game's window frames its view.
    Image DrawFramed(Window& window, const ViewFrame& view);

    SceneDraw& draw() { return *draw_; }
    int drawCalls() const;

private:
    std::unique_ptr<SceneDraw> draw_;
    struct Gl;
    std::unique_ptr<Gl> gl_;
};

}  // namespace pel::test
