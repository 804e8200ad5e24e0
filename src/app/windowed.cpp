#include "app/windowed.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/demo_session.h"
#include "app/game_session.h"
#include "app/view_options.h"
#include "app/windowed_state.h"
#include "core/application.h"
#include "core/assets.h"
#include "core/audio/mixer.h"
#include "core/audio/song_render.h"
#include "core/log.h"
#include "core/storage.h"
#include "core/render/renderer.h"
#include "core/render/screenshot.h"
#include "core/scene_draw/scene_draw.h"
#include "sdl/sdl_audio_device.h"
#include "sdl/sdl_event_pump.h"
#include "sdl/sdl_window.h"

namespace pel {

namespace {

// A frame that took longer than this (a breakpoint, a dragged window) counts as this long, so the game
// never jumps ahead by seconds at once.
constexpr float kMaxFrameSeconds = 0.1f;

template <class Session>
int RunInWindow(const AppOptions& options) {
    Application::isHeadless = false;
    // The remembered window comes from the player's settings, so their folder is needed before the window.
    if (options.dataDir) Storage::SetDataDirectory(*options.dataDir);
    WindowSettings settings = WindowedState::Restore(options);
    settings.resizable = true;
    settings.vsync = true;
    WindowedState windowState;
    std::string error;
    // The window first: without a display there is nothing else to do, and CreateSdlWindow says so.
    std::unique_ptr<Window> window = CreateSdlWindow(settings, &error);
    if (!window) return 1;

    // Everything below holds GL objects or reads the engine, so it is torn down before the window.
    Session session(options);
    if (!session.Start(error)) {
        std::fprintf(stderr, "pellimor: %s\n", error.c_str());
        return 1;
    }
    SdlEventPump events(session.input());
    SceneDraw draw(Assets::Get().root());
    Renderer renderer;
    SdlAudioDevice audio(Mixer::Main());
    // The device opens after the first frame; the music knows at once that it will be heard, but its
    // rendering waits for the first picture too.
    Mixer::Main().SetListener(AudioListener::Device);
    Song::renderingHeld = true;

    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    bool running = true;
    int64_t frame = 0;
    while (running) {
        const PumpedEvents pumped = events.Pump();
        if (pumped.quit) break;
        // With a Display in the scenes the game reads these keys itself and stores the choice.
        if (pumped.toggleFullScreen && !Application::fullScreenKeysTaken) Application::fullScreen = !Application::fullScreen;
        if (!window->shown()) {
            // Minimised or hidden: nobody sees a frame and nobody plays, so nothing runs until the desktop
            // says something (the timeout only keeps a quit asked by the game from waiting long).
            events.WaitForEvent(250);
            last = Clock::now();  // the game does not jump ahead when it shows again
            if (Application::isQuitRequested()) running = false;
            continue;
        }

        const Clock::time_point now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (frame == 0 || dt <= 0)
            dt = 1.f / float(Application::targetFrameRate > 0 ? Application::targetFrameRate : 60);
        dt = std::min(dt, kMaxFrameSeconds);

        const Vec2i size = window->size();
        Application::screenWidth = size.x;
        Application::screenHeight = size.y;
        FrameGameView(size);
        session.StepFrame(dt);
        Mixer::Main().AdvanceClock(dt);  // a no-op while the audio device drives the mixer

        windowState.Frame(*window);
        // A resize or a display change may have cost the context: a new one is made and everything
        // uploads again; without one there is nothing to draw with, and the game ends as at start-up.
        if (!window->EnsureContext()) {
            std::fprintf(stderr, "pellimor: the OpenGL context was lost and no new one could be made\n");
            windowState.Finish(*window);
            audio.Close();
            Song::renderingHeld = false;
            return 1;
        }
        // Framed again: the step may have switched full screen or the window may have been resized.
        const Vec2i drawn = window->size();
        Application::screenWidth = drawn.x;
        Application::screenHeight = drawn.y;
        draw.DrawFramed(renderer, *window, FrameGameView(drawn));
        ++frame;
        if (options.screenshotFile && frame >= std::max<int64_t>(options.frames, 1)) {
            // Before Present: the shown frame is the window's back buffer, gone once swapped.
            if (!SaveScreenshot(*window, *options.screenshotFile)) return 1;
            Log::Info("screenshot: saved the window's frame " + std::to_string(frame) + " to " + *options.screenshotFile);
            running = false;
        }
        window->Present();
        if (frame == 1) {
            // Slow device start-up waits until the player sees the first frame.
            audio.Open();
            events.StartControllers();
            Song::renderingHeld = false;
        }
        if (Application::isQuitRequested()) running = false;
    }
    Song::renderingHeld = false;
    windowState.Finish(*window);
    audio.Close();
    return 0;
}

}  // namespace

int RunWindowed(const AppOptions& options) {
    return options.demo ? RunInWindow<DemoSession>(options) : RunInWindow<GameSession>(options);
}

}  // namespace pel
