/*
 * Sizes the offscreen frame target on demand, for drawing and read-back alike; Present shows it,
 * counts the frame and leaves the frame-rate wait until last.
 */
#include "core/render/window.h"

#include <algorithm>

namespace pel {

Window::~Window() = default;

RenderTexture& Window::frameTarget() {
    const Vec2i s = size();
    if (!frame_) frame_ = std::make_unique<RenderTexture>(std::max(s.x, 1), std::max(s.y, 1), "frame");
    else if (frame_->size() != Vec2i{std::max(s.x, 1), std::max(s.y, 1)}) frame_->Resize(s.x, s.y);
    return *frame_;
}

void Window::Present() {
    ShowFrame(frameTarget());
    ++framesPresented_;
    pacer_.EndFrame();
}

Image Window::ReadFrame() { return frameTarget().ReadPixels(); }

}  // namespace pel
