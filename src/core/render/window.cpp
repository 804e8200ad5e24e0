#include "core/render/window.h"

#include <algorithm>

namespace pel {

Window::~Window() = default;

RenderTexture& Window::frameTarget() {
    const Vec2i s = size();
    // A shown window draws straight into its back buffer (no copy at the end of the frame); a headless
    // one has only its offscreen frame.
    if (!frame_)
        frame_ = headless() ? std::make_unique<RenderTexture>(std::max(s.x, 1), std::max(s.y, 1), "frame")
                            : RenderTexture::WindowBackBuffer(std::max(s.x, 1), std::max(s.y, 1));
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
