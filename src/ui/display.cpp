#include "ui/display.h"

#include <optional>
#include <string>

#include "core/application.h"
#include "core/input/input_system.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/ui/operations.h"
#include "progress/settings.h"

namespace pel {

PEL_REGISTER_COMPONENT(Display) {
    type.Field("targetFrameRate", &Display::targetFrameRate);
    type.State("fullScreen", [](const Display&) { return Application::fullScreen; });
    type.State("appliedFrameRate", [](const Display&) { return Application::targetFrameRate; });
}
PEL_REGISTER_OPERATION(Display, "ToggleFullScreen", &Display::ToggleFullScreenNow);

namespace {
constexpr int32_t kMinFrameRate = 10;
constexpr int32_t kMaxFrameRate = 1000;

bool FullScreenKeyWentDown(const InputSystem& in) {
    const bool anyModifier = in.GetKey(Key::LeftAlt) || in.GetKey(Key::RightAlt) || in.IsCtrlHeld() ||
                             in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift);
    if (in.GetKeyDown(Key::F11) && !anyModifier) return true;
    return in.GetKey(Key::LeftAlt) && in.GetKeyDown(Key::Return);
}
}  // namespace

void Display::ToggleFullScreen() { SetFullScreen(!Application::fullScreen); }

void Display::SetFullScreen(bool on) {
    Settings::SetInt(settings_keys::UseFullScreen.key, on ? 1 : 0);
    Application::fullScreen = on;
}

bool Display::IsFullScreen() { return Application::fullScreen; }

int32_t Display::ValidFrameRate(int32_t stored) {
    if (stored == 0) return 0;
    const int32_t valid = stored < kMinFrameRate ? (stored < 0 ? 0 : kMinFrameRate)
                                                 : (stored > kMaxFrameRate ? kMaxFrameRate : stored);
    // The window reads the setting before the boot scene's Display does: one word for one bad value.
    static std::optional<int32_t> lastReported;
    if (valid != stored && lastReported != stored) {
        lastReported = stored;
        Log::Warning(std::string("Settings: \"") + settings_keys::TargetFrameRate.key + "\" is " + std::to_string(stored) +
                     ", not 0 (no cap) or " + std::to_string(kMinFrameRate) + ".." + std::to_string(kMaxFrameRate) +
                     "; using " + std::to_string(valid));
    }
    return valid;
}

void Display::OnCreate() {
    // The window loop leaves the full-screen keys to this component while one exists, so that every
    // switch is stored.
    Application::fullScreenKeysTaken = true;
}

void Display::OnStart() {
    // The window is always a borderless desktop-sized one when full screen (the host's only mode).
    if (!Application::isMobilePlatform) Application::fullScreen = Settings::GetInt(settings_keys::UseFullScreen) == 1;
    Application::targetFrameRate = ValidFrameRate(Settings::GetInt(settings_keys::TargetFrameRate.key, targetFrameRate));
}

void Display::OnUpdate() {
    if (!InputSystem::Exists() || Application::isMobilePlatform) return;
    if (FullScreenKeyWentDown(InputSystem::Get())) ToggleFullScreen();
}

void Display::OnDestroy() { Application::fullScreenKeysTaken = false; }

}  // namespace pel
