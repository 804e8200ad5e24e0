#pragma once
// An offscreen colour target: a camera draws into it and materials sample its texture (the reflection
// camera). Also the frame every window draws into before it is shown.
#include <memory>
#include <string>

#include "core/render/image.h"
#include "core/render/texture.h"

namespace pel {

class RenderTexture {
public:
    RenderTexture(int width, int height, std::string name = {});
    // The window's own back buffer (framebuffer 0) as a target: drawn into and read like any other, with
    // no storage of its own. The window keeps its size up to date.
    static std::unique_ptr<RenderTexture> WindowBackBuffer(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }
    Vec2i size() const { return {width(), height()}; }
    const TexturePtr& texture() const { return texture_; }

    // New storage of another size; the contents are lost.
    void Resize(int width, int height);
    // Binds the framebuffer for drawing (creating it in the current context). False without GL or when the
    // driver refuses the framebuffer (reported once).
    bool BindForDrawing();
    uint32_t framebuffer();
    bool isBackBuffer() const { return backBuffer_; }
    // Reads the pixels back, top row first. Empty without GL.
    Image ReadPixels();

private:
    void Release();
    TexturePtr texture_;
    bool backBuffer_ = false;
    uint32_t fbo_ = 0;
    uint32_t generation_ = 0;
    uint32_t attachedTexture_ = 0;
    bool reported_ = false;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace pel
