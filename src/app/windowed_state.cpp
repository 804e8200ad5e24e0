/*
 * Carries window size, full screen and frame rate between the player's settings, Application and
 * the live window. Restore runs before the window exists, Frame then passes on changes and watches
 * the size, and Finish stores a size still pending. candidate_ is the newest windowed size seen,
 * and Store copies it to remembered_.
 */
#include "app/windowed_state.h"

#include <algorithm>
#include <string>

#include "app/view_options.h"
#include "core/application.h"
#include "core/log.h"
#include "progress/settings.h"
#include "ui/display.h"

namespace pel {
namespace {

int32_t StoredDimension(const SettingKey& k, int32_t lo, int32_t hi) {
    const int32_t v = Settings::GetInt(k);
    const int32_t valid = std::clamp(v, lo, hi);
    if (valid != v)
        Log::Warning(std::string("Settings: \"") + k.key + "\" is " + std::to_string(v) + ", outside " +
                     std::to_string(lo) + ".." + std::to_string(hi) + "; using " + std::to_string(valid));
    return valid;
}

}  // namespace

int WindowedState::PacedFrameRate(int target, bool focused, int unfocusedRate) {
    if (focused || unfocusedRate <= 0) return target;
    // With no game cap std::min would return 0 and lift the limit, so the unfocused rate stands
    // alone: 0 and 10 give 10, 30 and 50 give 30.
    return target <= 0 ? unfocusedRate : std::min(target, unfocusedRate);  // 0: no cap
}

WindowSettings WindowedState::Restore(const AppOptions& options) {
    WindowSettings s;
    if (options.sizeGiven) {
        s.width = options.width;
        s.height = options.height;
    } else {
        s.width = StoredDimension(settings_keys::WindowWidth, kMinSize.x, kMaxSize.x);
        s.height = StoredDimension(settings_keys::WindowHeight, kMinSize.y, kMaxSize.y);
    }
    if (!Application::isMobilePlatform) Application::fullScreen = Settings::GetInt(settings_keys::UseFullScreen) == 1;
    Application::targetFrameRate = Display::ValidFrameRate(Settings::GetInt(settings_keys::TargetFrameRate));
    s.fullScreen = Application::fullScreen;
    s.targetFrameRate = Application::targetFrameRate;
    return s;
}

void WindowedState::Frame(Window& window) {
    if (Application::fullScreen != window.fullScreen()) {
        window.SetFullScreen(Application::fullScreen);
        // Without this read-back a refused request would be sent again every frame.
        Application::fullScreen = window.fullScreen();  // what the desktop granted
    }
    const int rate = PacedFrameRate(Application::targetFrameRate, Application::isFocused, CurrentViewOptions().unfocusedFrameRate);
    if (rate != window.targetFrameRate()) window.SetTargetFrameRate(rate);

    if (window.fullScreen()) {
        stableFrames_ = 0;  // the desktop's size is not the player's choice
        return;
    }
    const Vec2i now = window.windowSize();
    if (!started_) {
        started_ = true;
        // The first windowed size is only a baseline, so a --size run stores nothing unless the
        // window is resized.
        remembered_ = candidate_ = now;
        return;
    }
    if (now != candidate_) {
        candidate_ = now;
        // Each change restarts the count: a size first seen in frame 1 is stored in frame 21.
        stableFrames_ = 0;
    } else if (candidate_ != remembered_ && ++stableFrames_ >= kSettleFrames) {
        Store(candidate_);
    }
}

void WindowedState::Finish(Window& window) {
    // In full screen candidate_ keeps the last windowed size, so a resize made just before the
    // switch is still stored.
    if (!window.fullScreen() && started_) candidate_ = window.windowSize();
    if (started_ && candidate_ != remembered_) Store(candidate_);
}

void WindowedState::Store(Vec2i size) {
    remembered_ = size;
    stableFrames_ = 0;
    Settings::SetInt(settings_keys::WindowWidth.key, size.x);
    Settings::SetInt(settings_keys::WindowHeight.key, size.y);
}

}  // namespace pel
