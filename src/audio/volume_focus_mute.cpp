/*
 * Polls the application's focus flag and acts only when it changes: losing focus saves the master
 * level and drops it to kMinDb, regaining it or being destroyed puts the saved level back.
 */
#include "audio/volume_focus_mute.h"

#include "core/application.h"
#include "core/audio/decibel.h"
#include "core/audio/mixer.h"
#include "core/registry.h"
#include "progress/settings.h"

namespace pel {

namespace {
constexpr const char* kMaster = "MasterVolume";
}

PEL_REGISTER_COMPONENT(FocusMute) { type.State("isMuted", [](const FocusMute& m) { return m.isMuted(); }); }

void FocusMute::OnUpdate() {
    if (Application::isFocused == focused_) return;
    focused_ = Application::isFocused;
    if (focused_) {
        Unmute();
        return;
    }
    if (Settings::GetInt(settings_keys::MuteWhenUnfocused) == 0) return;
    Mixer& mixer = Mixer::Main();
    // If the level cannot be read, muted_ stays false, so Unmute never writes back a level that
    // was not saved.
    if (!mixer.GetFloat(kMaster, &masterDb_)) return;
    mixer.SetFloat(kMaster, kMinDb);
    muted_ = true;
}

void FocusMute::Unmute() {
    if (!muted_) return;
    Mixer::Main().SetFloat(kMaster, masterDb_);
    muted_ = false;
}

void FocusMute::OnDestroy() { Unmute(); }

}  // namespace pel
