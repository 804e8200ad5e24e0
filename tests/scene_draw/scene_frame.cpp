/*
 * Passes one renderer, kept for the object's whole life, to each submit and draw, so drawCalls()
 * reads the stats of that same renderer.
 */
#include "scene_draw/scene_frame.h"

#include "core/render/renderer.h"

namespace pel::test {

struct SceneFrame::Gl {
    Renderer renderer;
};

SceneFrame::SceneFrame(const std::string& assetsRoot)
    : draw_(std::make_unique<SceneDraw>(assetsRoot)), gl_(std::make_unique<Gl>()) {}

// Defaulted here, where Gl is complete: unique_ptr cannot delete the type the header only
// forward-declares.
SceneFrame::~SceneFrame() = default;

void SceneFrame::Submit(Vec2i size) { draw_->Submit(gl_->renderer, size); }
void SceneFrame::Submit(const ViewFrame& view, Vec2i screen) { draw_->Submit(gl_->renderer, view, screen); }

Image SceneFrame::Draw(Window& window) {
    draw_->Draw(gl_->renderer, window);
    // Read only after the draw, so the image holds this call's scene.
    return window.ReadFrame();
}

Image SceneFrame::DrawFramed(Window& window, const ViewFrame& view) {
    draw_->DrawFramed(gl_->renderer, window, view);
    return window.ReadFrame();
}

int SceneFrame::drawCalls() const { return gl_->renderer.stats().drawCalls; }

}  // namespace pel::test
