#pragma once
// What the game may ask of the running application: quitting, full screen, frame rate, the screen
// size and the platform. The window or headless runner fills it in and acts on the requests.
#include <string>

#include "core/math.h"

namespace pel {

struct Application {
    static inline bool quitRequested = false;
    static inline bool isHeadless = false;
    static inline bool isMobilePlatform = false;
    static constexpr bool isEditor = false;
    static constexpr bool isPlaying = true;
    static inline int screenWidth = 1280;
    static inline int screenHeight = 720;
    // Where the world is shown in the window, in screen pixels from the bottom left (the window loop
    // frames it, see core/render/view_frame.h). Empty: the whole screen (tests and tools).
    static inline Rect viewRect{0, 0, 0, 0};
    static Rect ViewRect() {
        if (viewRect.width > 0 && viewRect.height > 0) return viewRect;
        return {0, 0, float(screenWidth), float(screenHeight)};
    }
    static bool isViewFramed() { return viewRect.width > 0 && viewRect.height > 0; }
    static inline bool fullScreen = false;  // asked for by the game; the window loop sets what it got
    // While set, the game itself reads the full-screen keys (and stores the choice); otherwise the window
    // loop switches on F11 and Alt+Return alone.
    static inline bool fullScreenKeysTaken = false;
    static inline int targetFrameRate = 60;
    // False while nobody sees the frames: a headless run draws at most one picture, after its last frame.
    // Work that only shapes the picture and follows from the time and the view alone (ripples, shimmer,
    // readouts) skips such frames; the frame before a picture does it all again, so the picture is the
    // same as if it had run every frame.
    static inline bool framesAreDrawn = true;
    // Whether the game's window has the keyboard focus (the window loop reports it; headless is focused).
    static inline bool isFocused = true;
    static std::string version();  // "0.1.0"

    static void Quit() { quitRequested = true; }
    static bool isQuitRequested() { return quitRequested; }
    // For the start of a run (and tests): forget an earlier request.
    static void ClearQuitRequest() { quitRequested = false; }
};

}  // namespace pel
