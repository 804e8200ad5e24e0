#pragma once
// What the window keeps between runs and takes from the game during one: the last windowed size
// ("WindowWidth" / "WindowHeight"), full screen ("UseFullScreen") and the frame-rate cap
// ("TargetFrameRate"), all in the player's settings.
//
// The window opens at the remembered size unless the command line gives one (--size wins for that run
// and is not stored). During the run the game asks for full screen and a frame rate through
// Application; Frame() hands those to the window and reports back what the desktop granted. A windowed
// size the player settles on (unchanged for a moment, so a drag stores once) is stored, and so is a new
// size still pending when the run ends. Full screen sizes are never stored.
#include "app/app_options.h"
#include "core/math.h"
#include "core/render/window.h"

namespace pel {

class WindowedState {
public:
    // Frames a new size must stand before it is stored.
    static constexpr int kSettleFrames = 20;
    // Sizes outside these are read as the nearest size inside, with a warning.
    static constexpr Vec2i kMinSize{320, 180};
    static constexpr Vec2i kMaxSize{16384, 16384};

    // The window to open for this run; also puts the stored full screen and frame rate into Application.
    // The data directory must be set first.
    static WindowSettings Restore(const AppOptions& options);

    // The frame rate to hold: the game's cap, or the unfocused rate while another window has the focus
    // when that is lower (0 means no cap).
    static int PacedFrameRate(int target, bool focused, int unfocusedRate);

    // Once a frame, after the game's step: the game's requests go to the window (the frame rate slowed
    // while the window is unfocused, "UnfocusedFrameRate"), its size is noted.
    void Frame(Window& window);
    // At the end of the run.
    void Finish(Window& window);

    // The size last stored or opened with.
    Vec2i rememberedSize() const { return remembered_; }

private:
    void Store(Vec2i size);

    bool started_ = false;
    Vec2i remembered_{0, 0};
    Vec2i candidate_{0, 0};
    int stableFrames_ = 0;
};

}  // namespace pel
