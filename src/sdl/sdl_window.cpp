#include "sdl/sdl_window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "core/log.h"
#include "core/render/gl.h"
#include "sdl/sdl_gl_context.h"

namespace pel {
namespace {

class SdlWindow final : public Window {
public:
    // The context must already be current, as CreateContext leaves it, because the GL query and
    // the swap interval act on the current context. fullScreen_ starts false so that
    // SetFullScreen(true) is seen as a change.
    SdlWindow(SDL_Window* w, SDL_GLContext ctx, const WindowSettings& s, std::string driver)
        : window_(w), context_(ctx), headless_(s.headless), fullScreen_(false), headlessSize_{s.width, s.height} {
        gl_context::NotifyCreated();
        SetDriverInfo(std::move(driver), gl_context::QueryInfo());
        SetTargetFrameRate(s.targetFrameRate);
        SetVSync(s.vsync);
        if (s.fullScreen) SetFullScreen(true);
    }

    ~SdlWindow() override {
        if (context_) SDL_GL_MakeCurrent(window_, context_);
        ReleaseFrameTarget();
        if (context_) {
            gl_context::NotifyDestroyed();
            sdl_gl::DestroyContext(context_);
        }
        SDL_DestroyWindow(window_);
    }

    Vec2i size() const override {
        if (headless_) return headlessSize_;
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return {std::max(w, 1), std::max(h, 1)};
    }
    bool headless() const override { return headless_; }
    bool shown() const override {
        return headless_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
    }
    Vec2i windowSize() const override {
        if (headless_) return headlessSize_;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return {std::max(w, 1), std::max(h, 1)};
    }
    void SetSize(int width, int height) override {
        width = std::max(width, 1);
        height = std::max(height, 1);
        if (headless_) headlessSize_ = {width, height};
        else if (!fullScreen_) SDL_SetWindowSize(window_, width, height);
    }

    bool fullScreen() const override { return fullScreen_; }
    void SetFullScreen(bool on) override {
        if (on == fullScreen_) return;
        // If SDL refuses the switch, fullScreen_ keeps its old value and goes on matching the
        // window.
        if (!headless_ && SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::Warning(std::string("render: could not switch full screen ") + (on ? "on" : "off") + " (" +
                         SDL_GetError() + ")");
            return;
        }
        fullScreen_ = on;
    }

    bool vsync() const override { return vsync_; }
    void SetVSync(bool on) override {
        // Headless frames are never shown, so there is nothing to wait for; the pacer keeps the rate.
        if (headless_) {
            vsync_ = false;
            return;
        }
        // Records what was granted, not what was asked for: switching off also succeeds with 0, so
        // `on` is needed to keep the result false.
        vsync_ = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 && on;
        if (on && !vsync_) Log::Info("render: vsync not available; frame rate held by sleeping");
    }

    bool EnsureContext() override {
        if (context_ && (SDL_GL_GetCurrentContext() == context_ || SDL_GL_MakeCurrent(window_, context_) == 0)) return true;
        Log::Warning(std::string("render: the OpenGL context was lost (") + SDL_GetError() + "); making a new one");
        return RemakeContext();
    }

    bool RemakeContext() override {
        // The frame target's names die with the old context; the new one makes its own on first use.
        ReleaseFrameTarget();
        if (context_) {
            gl_context::NotifyDestroyed();
            sdl_gl::DestroyContext(context_);
            context_ = nullptr;
        }
        std::string why;
        context_ = sdl_gl::CreateContext(window_, why);
        if (!context_) {
            Log::Error("pellimor: no OpenGL 3.3 available (" + why + ")");
            return false;
        }
        gl_context::NotifyCreated();
        if (!headless_) SetVSync(vsync_);  // the swap interval belongs to the context
        return true;
    }

protected:
    void ShowFrame(RenderTexture& frame) override {
        if (headless_) return;
        if (!frame.isBackBuffer()) {
            const Vec2i s = size();
            glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.framebuffer());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, frame.width(), frame.height(), 0, 0, s.x, s.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        SDL_GL_SwapWindow(window_);
    }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
    bool headless_;
    bool fullScreen_;
    bool vsync_ = false;
    Vec2i headlessSize_;
};

// Gives the failure paths below one way out: the message is logged even when the caller passed no
// `error`, and the null result can be returned directly.
std::unique_ptr<Window> Fail(const std::string& message, std::string* error) {
    Log::Error(message);
    if (error) *error = message;
    return nullptr;
}

bool IsDisplaylessDriver(const char* d) { return d && (std::strcmp(d, "offscreen") == 0 || std::strcmp(d, "dummy") == 0); }

}  // namespace

std::unique_ptr<Window> CreateSdlWindow(const WindowSettings& settings, std::string* error) {
    // One reference on SDL video for the whole process, so another part of the game stopping its own use
    // of video (or a test doing so) cannot pull it from under the window.
    static bool videoHeld = false;
    if (!videoHeld) {
        const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
        // Headless runs must never reach for a display server, whatever the environment says.
        if (settings.headless && !wasUp) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        const int failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
        if (settings.headless && !wasUp) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (failed != 0) {
            const std::string why = SDL_GetError();
            if (settings.headless) return Fail("pellimor: no OpenGL 3.3 available (offscreen video: " + why + ")", error);
            return Fail("pellimor: no display available (" + why + "); use --headless", error);
        }
        videoHeld = true;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // With no display SDL quietly falls back to its offscreen driver; a window nobody can see is a failure.
    if (!settings.headless && IsDisplaylessDriver(driver))
        return Fail(std::string("pellimor: no display available (only the \"") + driver + "\" video driver); use --headless",
                    error);

    // SDL unloads the GL driver when its last GL window goes; Mesa's EGL driver leaks when unloaded. Holding
    // one extra load for the whole process keeps it in (and lets a later window start faster).
    static bool driverHeld = false;
    if (!driverHeld) {
        // Mesa's software rasterizer starts a thread per core and hands every draw between them; for frames
        // this small the hand-offs cost more CPU than they save, so it gets one helper thread unless the
        // player's environment says otherwise. GPU drivers never read this.
        setenv("LP_NUM_THREADS", "1", 0);
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            const std::string why = SDL_GetError();
            return Fail("pellimor: no OpenGL 3.3 available (" + why + ")" + (settings.headless ? "" : "; try --headless"),
                        error);
        }
        driverHeld = true;
    }
    sdl_gl::SetContextAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.headless) flags |= SDL_WINDOW_HIDDEN;
    else if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    const int w = std::max(settings.width, 1), h = std::max(settings.height, 1);
    SDL_Window* win = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.headless ? 1 : w, settings.headless ? 1 : h, flags);
    if (!win) {
        const std::string why = SDL_GetError();
        if (settings.headless) return Fail("pellimor: no OpenGL 3.3 available (" + why + ")", error);
        return Fail("pellimor: no display available (" + why + "); use --headless", error);
    }
    std::string why;
    SDL_GLContext ctx = sdl_gl::CreateContext(win, why);
    if (!ctx) {
        SDL_DestroyWindow(win);
        return Fail("pellimor: no OpenGL 3.3 available (" + why + ")" + (settings.headless ? "" : "; try --headless"),
                    error);
    }
    auto window = std::make_unique<SdlWindow>(win, ctx, settings, driver ? driver : "?");
    const GlInfo& info = window->glInfo();
    Log::Info("render: video driver \"" + window->videoDriver() + "\", GL renderer \"" + info.renderer +
              "\", version \"" + info.version + "\"" + (settings.headless ? ", headless" : ""));
    return window;
}

// SDL sends a close event for the single window and SDL_QUIT for the whole application; either one
// counts.
bool IsSdlQuitEvent(const SDL_Event& e) {
    return e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
}

bool PumpSdlEventsUntilQuit() {
    bool running = true;
    SDL_Event e;
    // Keeps reading after a quit is found, so the queue is empty on return and all other events
    // are discarded.
    while (SDL_PollEvent(&e))
        if (IsSdlQuitEvent(e)) running = false;
    return running;
}

}  // namespace pel
