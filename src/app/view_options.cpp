#include "app/view_options.h"

#include <algorithm>
#include <cstdint>

#include "core/application.h"
#include "progress/settings.h"

namespace pel {

const ViewOptions& CurrentViewOptions() {
    static ViewOptions options;
    static bool read = false;
    static uint64_t readAt = 0;
    if (!read || Settings::changeCount() != readAt) {
        // The settings store reads a value beyond a key's range as the nearer end (with its warning).
        options.pixelPerfect = Settings::GetInt(settings_keys::PixelPerfect) != 0;
        options.unfocusedFrameRate = std::clamp(Settings::GetInt(settings_keys::UnfocusedFrameRate), 1, 240);
        read = true;
        readAt = Settings::changeCount();
    }
    return options;
}

ViewFrame FrameGameView(Vec2i screen) {
    const ViewFrame frame = FrameView(screen, CurrentViewOptions().pixelPerfect);
    Application::viewRect = frame.shown;
    return frame;
}

}  // namespace pel
