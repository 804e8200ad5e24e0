#pragma once
// A GPU texture for pixel art: nearest filtering, no mipmaps. The pixels stay on the CPU (an Image) and
// are uploaded on first use or after they change, so textures can be made and edited before any window
// exists and in tests without a GPU. Texture space has its origin at the bottom-left, like world space:
// pixel (x, y) of a texture is row (height - 1 - y) of its Image.
#include <cstdint>
#include <memory>
#include <string>

#include "core/render/image.h"

namespace pel {

enum class TextureWrap { Clamp, Repeat };

class Texture {
public:
    explicit Texture(Image image, std::string name = {});
    // A texture whose pixels live only on the GPU (render targets). width/height fixed at creation.
    static std::shared_ptr<Texture> MakeGpuOnly(int width, int height, std::string name);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Pixel access in texture space (bottom-left origin). Call Apply after writing so the GPU sees it.
    Rgba8 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Rgba8 c);
    void SetPixel(int x, int y, Color c) { SetPixel(x, y, Rgba8::FromColor(c)); }
    void Apply() { dirty_ = true; }
    const Image& image() const { return image_; }
    // Replaces every pixel (and the size); uploads on next use.
    void SetImage(Image image);
    // GPU-only textures: new storage of another size (the old contents are lost).
    void ResizeGpuOnly(int width, int height);
    bool gpuOnly() const { return gpuOnly_; }

    // PNG of the current CPU pixels (empty for GPU-only textures).
    std::vector<uint8_t> EncodeToPng() const { return image_.EncodePng(); }

    TextureWrap wrap() const { return wrap_; }
    void SetWrap(TextureWrap w);

    // The GL name, uploading first if needed. 0 when no GL context is available.
    uint32_t Bind(int unit);
    uint32_t glName();

private:
    Texture() = default;
    void Upload();
    void Release();

    std::string name_;
    Image image_;
    int width_ = 0, height_ = 0;
    bool gpuOnly_ = false;
    bool dirty_ = true;
    bool wrapDirty_ = true;
    TextureWrap wrap_ = TextureWrap::Clamp;
    uint32_t id_ = 0;
    uint32_t generation_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace pel
