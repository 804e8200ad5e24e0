/*
 * Wraps a texture in an OpenGL framebuffer that is made on the first request in the current
 * context and replaced when the context generation changes. Drawing and reading back both go
 * through framebuffer(), which also keeps the colour attachment in step with the texture's GL
 * name. A target marked as back buffer uses framebuffer 0 instead, and its own texture object
 * supplies the width and height.
 */
#include "core/render/render_texture.h"

#include "core/log.h"
#include "core/render/gl.h"
#include "core/render/gl_context.h"

namespace pel {

RenderTexture::RenderTexture(int width, int height, std::string name)
    : texture_(Texture::MakeGpuOnly(width, height, std::move(name))) {}

std::unique_ptr<RenderTexture> RenderTexture::WindowBackBuffer(int width, int height) {
    auto t = std::make_unique<RenderTexture>(width, height, "window");
    t->backBuffer_ = true;
    return t;
}

RenderTexture::~RenderTexture() { Release(); }

void RenderTexture::Release() {
    // A name from an older context generation is just forgotten: deleting it could remove an
    // unrelated framebuffer that has the same number in the current context.
    if (fbo_ && gl_context::Available() && generation_ == gl_context::Generation()) {
        GLuint f = fbo_;
        glDeleteFramebuffers(1, &f);
    }
    fbo_ = 0;
    attachedTexture_ = 0;
}

void RenderTexture::Resize(int width, int height) { texture_->ResizeGpuOnly(width, height); }

uint32_t RenderTexture::framebuffer() {
    if (!gl_context::Available() || backBuffer_) return 0;
    // Clearing attachedTexture_ as well makes the comparison below differ, so the new framebuffer
    // gets its attachment even if the texture name is unchanged.
    if (fbo_ && generation_ != gl_context::Generation()) fbo_ = attachedTexture_ = 0;
    if (!fbo_) {
        GLuint f = 0;
        glGenFramebuffers(1, &f);
        fbo_ = f;
        generation_ = gl_context::Generation();
    }
    // Uploading (after a resize) may hand back a new texture name; re-attach when it changes.
    const uint32_t tex = texture_->glName();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (tex != attachedTexture_) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        attachedTexture_ = tex;
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE && !reported_) {
            reported_ = true;
            Log::Error("render: render target \"" + texture_->name() + "\" is not usable (status " +
                       std::to_string(status) + ")");
        }
    }
    return fbo_;
}

bool RenderTexture::BindForDrawing() {
    if (backBuffer_) {
        if (!gl_context::Available()) return false;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }
    const uint32_t f = framebuffer();
    if (!f) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, f);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

Image RenderTexture::ReadPixels() {
    const uint32_t f = framebuffer();
    // framebuffer() returns 0 for the back buffer as well as without GL, so a zero alone does not
    // mean there is nothing to read.
    if (!f && !(backBuffer_ && gl_context::Available())) return {};
    Image img(width(), height());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, f);
    if (backBuffer_) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width(), height(), GL_RGBA, GL_UNSIGNED_BYTE, img.bytes());
    img.FlipVertically();
    return img;
}

}  // namespace pel
