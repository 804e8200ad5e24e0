#pragma once
// Connects the two volume sliders of the options page to the mixer and the settings store. Slider steps
// are whole numbers from 0 to `volumeSliderMax`, stored under "SFXVolume" and "MusicVolume" and applied
// to the mixer groups' parameters of the same names as 20·log10(step / max) decibels, or -144 dB (silence)
// at or below 1 % of the range.
//
// It lives on an object that is always active (the sliders' page is hidden most of the time), so the
// stored volumes are in effect from the first frame, not only once the options page has been opened.
#include <string>

#include "core/object.h"

namespace pel {

class MixerGroup;
class Slider;

class SoundVolumeManager : public Component {
public:
    // ---- set on the scene object ----
    std::string sfxMixerGroup = "SFX";     // a group of the game's mixer, by name
    std::string musicMixerGroup = "Music";
    Ref<Slider> sfxSlider, musicSlider;
    float volumeSliderMax = 10;
    std::string sfxParm = "SFXVolume";
    std::string musicParm = "MusicVolume";

    static constexpr int defaultVolume = 6;  // effects; music defaults to 2 less

    // The decibels for a slider value.
    static float VolumeToDb(float volume, float sliderMax);
    // Stores the volume (when asked) and sets the group's parameter.
    void SetVolume(MixerGroup* group, const std::string& mixerParm, float volume, bool saveToPrefs);
    void MoveSFXSlider();
    void MoveMusicSlider();

    // A stored volume, kept within the slider's range (with one warning naming the key when it is not).
    int StoredVolume(const std::string& key, int fallback) const;

    void OnCreate() override;
    void OnStart() override;
};

}  // namespace pel
