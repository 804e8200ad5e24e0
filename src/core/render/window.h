#pragma once
// The game's window, as the game sees it. The SDL implementation lives in src/sdl (CreateSdlWindow); game
// code and the renderer only know this interface. Every window draws into its frame target: a shown
// window's back buffer, which Present() swaps to the screen (read it back before that), or a headless
// window's offscreen colour buffer of its size, which stays readable. Headless windows never show anything.
#include <memory>
#include <string>

#include "core/math.h"
#include "core/render/frame_pacer.h"
#include "core/render/gl_context.h"
#include "core/render/image.h"
#include "core/render/render_texture.h"

namespace pel {

struct WindowSettings {
    std::string title = "Pellimor";
    int width = 1280, height = 720;  // window size; in headless mode the frame size
    bool headless = false;           // offscreen driver, no window shown
    bool fullScreen = false;         // borderless desktop
    bool vsync = true;
    int targetFrameRate = 60;        // 0: unlimited
    bool resizable = true;
};

class Window {
public:
    virtual ~Window();

    // Drawable size in pixels (the frame target's size).
    virtual Vec2i size() const = 0;
    int width() const { return size().x; }
    int height() const { return size().y; }
    virtual bool headless() const = 0;
    // False while the window is minimised or hidden: nothing drawn would be seen. Headless windows count
    // as shown (their frames are read back).
    virtual bool shown() const { return true; }
    // The window's own size in desktop units, the size SetSize asks for (the drawable size differs on
    // high-density screens). Full screen windows report the desktop's size.
    virtual Vec2i windowSize() const { return size(); }
    // Asks for a new window size (headless: the frame size). Full screen windows keep the desktop size.
    virtual void SetSize(int width, int height) = 0;

    virtual bool fullScreen() const = 0;
    virtual void SetFullScreen(bool on) = 0;
    virtual bool vsync() const = 0;
    virtual void SetVSync(bool on) = 0;

    // A driver may lose the GL context (on a resize, a display change or a driver reset): called before
    // each frame, this finds out and makes a new context, after which every texture, mesh and shader
    // uploads again from its CPU copy. False when the context is gone and no new one could be made (said
    // in the log with the reason); the window then has nothing to draw with.
    virtual bool EnsureContext() { return true; }
    // Drops the context and makes a new one, as after a loss.
    virtual bool RemakeContext() { return true; }
    int targetFrameRate() const { return pacer_.targetFrameRate(); }
    void SetTargetFrameRate(int fps) { pacer_.SetTargetFrameRate(fps); }

    // Which video driver and GL implementation this window runs on.
    const std::string& videoDriver() const { return videoDriver_; }
    const GlInfo& glInfo() const { return glInfo_; }

    // Where this frame is drawn: sized to the window (resized here when the window changed).
    RenderTexture& frameTarget();
    // Shows the frame (not in headless mode), then holds the frame rate. A shown window's frame can no
    // longer be read afterwards.
    void Present();
    // The frame drawn so far (before Present for a shown window), top row first (empty without GL).
    Image ReadFrame();
    // Number of Present calls.
    uint64_t framesPresented() const { return framesPresented_; }

protected:
    Window() = default;
    // Copies the frame target to the visible surface and swaps. Headless windows do nothing.
    virtual void ShowFrame(RenderTexture& frame) = 0;
    void SetDriverInfo(std::string driver, GlInfo info) {
        videoDriver_ = std::move(driver);
        glInfo_ = std::move(info);
    }
    // Frees GL objects owned by the base; call before the context goes away.
    void ReleaseFrameTarget() { frame_.reset(); }

private:
    std::unique_ptr<RenderTexture> frame_;
    FramePacer pacer_;
    std::string videoDriver_;
    GlInfo glInfo_;
    uint64_t framesPresented_ = 0;
};

}  // namespace pel
