#pragma once
// The window loop's view of SDL's event queue: each frame it drains the queue into the game's input and
// tells the loop only what the loop itself acts on (quit, the full-screen keys). Keeps SDL out of the
// application code.
#include <memory>

namespace pel {

class InputSystem;
class SdlInputBackend;

struct PumpedEvents {
    bool quit = false;              // the window was closed or the desktop asked the game to quit
    bool toggleFullScreen = false;  // F11, or Alt+Return, went down this frame
};

class SdlEventPump {
public:
    // Reads input for `input`, with coordinates taken from the current GL window.
    explicit SdlEventPump(InputSystem& input);
    ~SdlEventPump();
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    PumpedEvents Pump();
    // Sleeps until an event arrives (left in the queue for the next Pump) or `milliseconds` pass.
    void WaitForEvent(int milliseconds);

    // Starts controller support and opens the controllers already plugged in. Slow on some systems, so the
    // loop calls it once the first frame is on screen; later controllers arrive as events.
    void StartControllers();

private:
    std::unique_ptr<SdlInputBackend> input_;
};

}  // namespace pel
