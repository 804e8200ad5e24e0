#pragma once
// Full screen and the frame-rate cap. Before its first frame it puts the stored "UseFullScreen" (not on
// mobile platforms, where the game always fills the screen) and the frame-rate cap into effect; each
// frame F11, or Left Alt with Return, switches full screen. Every switch is stored, so the next run
// starts the same way. The window itself is the host's business: this only asks through Application.
#include <cstdint>

#include "core/object.h"

namespace pel {

class Display : public Component {
public:
    // ---- set on the scene object ----
    // Frames a second the game is held to (0: no cap); a stored "TargetFrameRate" takes its place.
    int32_t targetFrameRate = 60;

    // Stores "UseFullScreen" as the opposite of the present state and switches to it.
    static void ToggleFullScreen();
    // Switches full screen on or off and stores the choice (the options page's toggle).
    static void SetFullScreen(bool on);
    static bool IsFullScreen();
    // The cap to use for a stored value: 0 stays "no cap", anything else is kept within 10..1000 (with a
    // warning naming the setting when it had to be moved).
    static int32_t ValidFrameRate(int32_t stored);

    // The same for interface bindings, which call operations of a component.
    void ToggleFullScreenNow() { ToggleFullScreen(); }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
};

}  // namespace pel
