#pragma once
// A voice of the mixer: plays one clip at a volume and pitch into a mixer group. Game components create
// voices at run time and own them through shared pointers; the mixer only looks at them while they live.
// Pitch works by resampling, so pitch 2 sounds an octave up and ends in half the time.
#include <memory>

#include "core/audio/audio_clip.h"

namespace pel {

class Mixer;
class MixerGroup;
namespace detail {
struct MixerCore;
struct VoiceState;
}

class AudioSource {
public:
    // output null means the master group. The voice may outlive the mixer: it then stays silent.
    explicit AudioSource(Mixer& mixer, MixerGroup* output = nullptr);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Putting a different clip on a voice stops it; putting the same clip back changes nothing.
    void SetClip(AudioClipPtr clip);
    AudioClipPtr clip() const;

    void SetVolume(float volume);  // kept in 0..1
    float volume() const;
    void SetPitch(float pitch);    // kept in 0..16; 0 holds the voice still
    float pitch() const;
    void SetLoop(bool loop);
    bool loop() const;
    // A group of the same mixer; null or a group of another mixer means Master.
    void SetOutput(MixerGroup* group);
    MixerGroup* output() const;

    // Starts the clip from its beginning, also when it is playing or paused.
    void Play();
    // Stops and rewinds.
    void Stop();
    // Holds the voice where it is; IsPlaying is false while paused.
    void Pause();
    // Continues a paused voice from where it was held; does nothing otherwise.
    void UnPause();
    bool IsPlaying() const;
    bool IsPaused() const;

    // Position in the clip in seconds (of the clip, not of real time at a changed pitch).
    double time() const;
    void SetTime(double seconds);

private:
    std::shared_ptr<detail::MixerCore> core_;
    std::unique_ptr<detail::VoiceState> voice_;
};

}  // namespace pel
