/*
 * Keeps a GL texture in step with its CPU pixels on demand. Setters only change fields and raise
 * dirty_ or wrapDirty_; Bind goes through glName, which creates the GL object when needed and
 * calls Upload if a flag is up. The stored generation tells whether id_ belongs to the current
 * context. Apart from deletion in Release, GL work happens only in Bind, glName and Upload.
 */
#include "core/render/texture.h"

#include <algorithm>

#include "core/render/gl.h"
#include "core/render/gl_context.h"

namespace pel {

// The sizes are read from the member after the move, which relies on image_ being declared before
// width_ and height_.
Texture::Texture(Image image, std::string name)
    : name_(std::move(name)), image_(std::move(image)), width_(image_.width()), height_(image_.height()) {}

std::shared_ptr<Texture> Texture::MakeGpuOnly(int width, int height, std::string name) {
    // The default constructor is private, so make_shared cannot reach it.
    std::shared_ptr<Texture> t(new Texture());
    t->name_ = std::move(name);
    t->width_ = std::max(width, 1);
    t->height_ = std::max(height, 1);
    t->gpuOnly_ = true;
    return t;
}

Texture::~Texture() { Release(); }

void Texture::Release() {
    // Names from an earlier context died with it; deleting them now would hit whatever reused them.
    if (id_ != 0 && gl_context::Available() && generation_ == gl_context::Generation()) {
        GLuint id = id_;
        glDeleteTextures(1, &id);
    }
    id_ = 0;
}

// In a 16-pixel-high texture, y = 0 reads image row 15.
Rgba8 Texture::GetPixel(int x, int y) const { return image_.Get(x, height_ - 1 - y); }
void Texture::SetPixel(int x, int y, Rgba8 c) { image_.Set(x, height_ - 1 - y, c); }

void Texture::SetImage(Image image) {
    if (gpuOnly_) return;
    image_ = std::move(image);
    width_ = image_.width();
    height_ = image_.height();
    dirty_ = true;
}

void Texture::ResizeGpuOnly(int width, int height) {
    if (!gpuOnly_) return;
    width = std::max(width, 1);
    height = std::max(height, 1);
    // An unchanged size keeps the storage, and with it the rendered contents.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    dirty_ = true;
}

void Texture::SetWrap(TextureWrap w) {
    if (w == wrap_) return;
    wrap_ = w;
    wrapDirty_ = true;
}

uint32_t Texture::glName() {
    if (!gl_context::Available()) return 0;
    // After a context change everything is sent again from the CPU image; a GPU-only texture gets
    // fresh storage without its old contents.
    if (id_ == 0 || generation_ != gl_context::Generation()) {
        id_ = 0;
        dirty_ = wrapDirty_ = true;
    }
    if (id_ == 0) {
        GLuint id = 0;
        glGenTextures(1, &id);
        id_ = id;
        generation_ = gl_context::Generation();
    }
    if (dirty_ || wrapDirty_) Upload();
    return id_;
}

uint32_t Texture::Bind(int unit) {
    // Select the unit first: an upload binds on the active unit and must not disturb another one.
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    uint32_t id = glName();
    glBindTexture(GL_TEXTURE_2D, id);
    return id;
}

void Texture::Upload() {
    glBindTexture(GL_TEXTURE_2D, id_);
    if (dirty_) {
        if (gpuOnly_) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        } else if (!image_.empty()) {
            // GL takes rows bottom first; our Image is top first.
            Image flipped = image_;
            flipped.FlipVertically();
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.bytes());
        } else {
            // A single transparent texel gives an empty image valid storage to sample.
            const uint8_t clear[4] = {0, 0, 0, 0};
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Only level 0 is ever supplied, so the mipmap chain is declared to end there.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    // Set outside the pixel branch, so a wrap change alone does not send the pixels again.
    const GLint w = wrap_ == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    dirty_ = wrapDirty_ = false;
}

}  // namespace pel
