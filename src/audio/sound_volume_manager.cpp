/*
 * Turns slider positions into decibels on two mixer groups and keeps the chosen positions in the
 * settings. OnCreate attaches the slider listeners and OnStart then loads the stored values, so
 * the sliders must be filled without notifying. After that, a slider change runs its Move method,
 * which finds the group by name and passes the slider's value to SetVolume. Both paths meet in
 * SetVolume; only the slider path asks it to save.
 */
#include "audio/sound_volume_manager.h"

#include <algorithm>
#include <cmath>

#include "core/audio/decibel.h"
#include "core/audio/mixer.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/ui/operations.h"
#include "core/ui/slider.h"
#include "progress/settings.h"

namespace pel {

PEL_REGISTER_COMPONENT(SoundVolumeManager) {
    type.Field("sfxMixerGroup", &SoundVolumeManager::sfxMixerGroup);
    type.Field("musicMixerGroup", &SoundVolumeManager::musicMixerGroup);
    type.Field("sfxSlider", &SoundVolumeManager::sfxSlider);
    type.Field("musicSlider", &SoundVolumeManager::musicSlider);
    type.Field("volumeSliderMax", &SoundVolumeManager::volumeSliderMax);
    type.Field("sfxParm", &SoundVolumeManager::sfxParm);
    type.Field("musicParm", &SoundVolumeManager::musicParm);
}

PEL_REGISTER_OPERATION(SoundVolumeManager, "MoveSFXSlider", &SoundVolumeManager::MoveSFXSlider);
PEL_REGISTER_OPERATION(SoundVolumeManager, "MoveMusicSlider", &SoundVolumeManager::MoveMusicSlider);

// With a maximum of 10, step 5 gives 20 * log10(0.5), about -6 dB. Step 0 must take the kMinDb
// branch, since log10(0) is minus infinity; a maximum of 0 or less ends there too instead of
// dividing.
float SoundVolumeManager::VolumeToDb(float volume, float sliderMax) {
    const float v = sliderMax > 0 ? volume / sliderMax : 0;
    return v > 0.01f ? 20.f * std::log10(v) : kMinDb;
}

void SoundVolumeManager::SetVolume(MixerGroup* group, const std::string& mixerParm, float volume, bool saveToPrefs) {
    // Saving does not depend on the mixer, so the choice is kept even when the group is null.
    if (saveToPrefs) Settings::SetInt(mixerParm, int(std::nearbyint(volume)));
    if (group && group->mixer()) group->mixer()->SetFloat(mixerParm, VolumeToDb(volume, volumeSliderMax));
}

void SoundVolumeManager::MoveSFXSlider() {
    if (sfxSlider) SetVolume(Mixer::Main().FindGroup(sfxMixerGroup), sfxParm, sfxSlider->GetValue(), true);
}

void SoundVolumeManager::MoveMusicSlider() {
    if (musicSlider) SetVolume(Mixer::Main().FindGroup(musicMixerGroup), musicParm, musicSlider->GetValue(), true);
}

void SoundVolumeManager::OnCreate() {
    Ref<SoundVolumeManager> self(this);
    // The listener holds a Ref and tests it on each call, so a slider change after this component
    // is gone does nothing.
    if (Slider* s = sfxSlider.get())
        s->onValueChanged.AddListener([self](float) {
            if (self) self->MoveSFXSlider();
        });
    if (Slider* s = musicSlider.get())
        s->onValueChanged.AddListener([self](float) {
            if (self) self->MoveMusicSlider();
        });
}

int SoundVolumeManager::StoredVolume(const std::string& key, int fallback) const {
    const int stored = Settings::GetInt(key, fallback);
    const int top = int(std::floor(volumeSliderMax));
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // With a slider maximum of 10, a stored 15 becomes 10 and a stored -3 becomes 0.
    const int kept = std::clamp(stored, 0, std::max(top, 0));
    // Beyond the slider's top the group would play louder than full volume.
    if (kept != stored)
        Log::Warning("Settings: \"" + key + "\" is " + std::to_string(stored) + ", beyond the volume slider's 0.." +
                     std::to_string(top) + "; using " + std::to_string(kept));
    return kept;
}

void SoundVolumeManager::OnStart() {
    // The stored values go onto the sliders and into the mixer; storing them again would only rewrite
    // what was just read, and would make a settings file on a run where the player changed nothing.
    const int sfx = StoredVolume(sfxParm, defaultVolume);
    const int music = StoredVolume(musicParm, defaultVolume - 2);
    // A notifying set would run the listeners from OnCreate and so save the value.
    if (Slider* s = sfxSlider.get()) s->SetValueWithoutNotify(float(sfx));
    if (Slider* s = musicSlider.get()) s->SetValueWithoutNotify(float(music));
    SetVolume(Mixer::Main().FindGroup(sfxMixerGroup), sfxParm, float(sfx), false);
    SetVolume(Mixer::Main().FindGroup(musicMixerGroup), musicParm, float(music), false);
}

}  // namespace pel
