#pragma once
// The game's audio mixer. Voices (AudioSource) feed groups: "SFX" and "Music" both route into "Master", whose
// sum passes a soft limiter. Group levels are decibel parameters exposed by name ("MasterVolume",
// "SFXVolume", "MusicVolume"); -80 dB and below is silence (the volume sliders use -144 dB for "off").
//
// Threads: Render runs on the audio device's thread, everything else on the game thread. One mutex guards
// the mixer's state; the game thread holds it only for the few instructions of a setter, and Render holds
// it for one block, so neither side waits long. Nothing here logs from Render.
//
// No clicks: a voice fades in over 2 ms when it starts, and a voice cut while it sounds (Stop, a restart,
// Pause, a new clip, its end of life) leaves a 2 ms fading tail. The master limiter keeps the peak of the
// output at -1 dBFS or below.
//
// The audio clock counts the frames rendered. Without a device (headless runs, tests, or a machine with no
// sound card) the game moves it with AdvanceClock(dt), which also moves every playing voice on, so
// one-shots end and music timing works the same as with sound.
#include <memory>
#include <string>
#include <string_view>

namespace pel {

class AudioSource;
class Mixer;

// Who hears the mix: nobody (tests, headless runs without --audio-out), the sound device, or a recorder
// writing it to a file. Music renders its songs only when somebody listens, and waits for them when a
// recorder does, so the recording of a run is the same every time.
enum class AudioListener { Nobody, Device, Recorder };
namespace detail {
struct MixerCore;
}

class MixerGroup {
public:
    const std::string& name() const { return name_; }
    MixerGroup* parent() const { return parent_; }
    // The mixer whose exposed parameters set this group's level; null once that mixer is gone.
    Mixer* mixer() const { return mixer_; }
    // Name of the decibel parameter that sets this group's level, e.g. "SFXVolume".
    const std::string& parameter() const { return parameter_; }

private:
    friend class Mixer;
    friend class AudioSource;
    friend struct detail::MixerCore;
    MixerGroup(std::string name, std::string parameter, MixerGroup* parent, Mixer* mixer, const detail::MixerCore* core)
        : name_(std::move(name)), parameter_(std::move(parameter)), parent_(parent), mixer_(mixer), core_(core) {}

    std::string name_;
    std::string parameter_;
    MixerGroup* parent_;
    Mixer* mixer_;
    const detail::MixerCore* core_;  // identifies the owning mixer even after it is gone
    float db_ = 0.0f;
    float gain_ = 1.0f;
};

class Mixer {
public:
    static constexpr int kDefaultSampleRate = 48000;

    explicit Mixer(int sampleRate = kDefaultSampleRate);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // The game's one mixer: the audio device plays it and game components create their voices on it.
    static Mixer& Main();

    int sampleRate() const { return sampleRate_; }

    MixerGroup* master() const { return master_; }
    MixerGroup* sfx() const { return sfx_; }
    MixerGroup* music() const { return music_; }
    // "Master", "SFX" or "Music"; null (and a warning naming it) for anything else.
    MixerGroup* FindGroup(std::string_view name) const;

    // Exposed decibel parameters. Unknown names return false with a warning. Values are kept between
    // -144 and +20 dB.
    bool SetFloat(std::string_view name, float db);
    bool GetFloat(std::string_view name, float* db) const;

    // A new voice routed to output (Master when null). The mixer keeps no ownership: the voice leaves the
    // mix when the last shared pointer to it goes.
    std::shared_ptr<AudioSource> CreateSource(MixerGroup* output = nullptr);

    // Mixes the next block of all playing voices into interleaved stereo floats in [-1, 1] and moves the
    // audio clock on by frames.
    void Render(float* interleavedStereo, int frames);

    // Seconds of audio since the mixer started, as a double so long sessions keep sample precision.
    double Time() const;

    // Headless stand-in for the device: moves the clock and the voices on by dt seconds of game time.
    // Does nothing while a device drives the mixer.
    void AdvanceClock(double dt);

    // Set by the audio device while it is open, so AdvanceClock stops double-counting time.
    void SetDeviceDriven(bool driven);
    bool IsDeviceDriven() const;

    void SetListener(AudioListener listener);
    AudioListener listener() const;

    // Voices currently playing (for debug displays).
    int PlayingVoiceCount() const;

private:
    friend class AudioSource;
    int sampleRate_;
    std::shared_ptr<detail::MixerCore> core_;
    MixerGroup* master_ = nullptr;
    MixerGroup* sfx_ = nullptr;
    MixerGroup* music_ = nullptr;
};

}  // namespace pel
