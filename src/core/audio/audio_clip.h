#pragma once
// A decoded sound held in memory as float samples. Clips never change once made, so voices and the audio
// thread can share them freely; game code compares clips by identity (the shared pointer), never by content.
#include <memory>
#include <string>
#include <vector>

namespace pel {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // interleaved holds frames × channels samples in [-1, 1]. Returns null for a clip that could not be
    // played: no frames, a sample count that is not a multiple of channels, channels outside 1..2 or a
    // sample rate outside 1..384000.
    static AudioClipPtr Create(std::string name, int sampleRate, int channels, std::vector<float> interleaved);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    int frames() const { return frames_; }
    const std::vector<float>& samples() const { return samples_; }
    // Length in seconds at normal pitch.
    double length() const { return double(frames_) / sampleRate_; }

    // Sample of one channel at one frame; mono clips return their single channel for either side.
    float At(int frame, int channel) const { return samples_[size_t(frame) * channels_ + (channels_ == 2 ? channel : 0)]; }

private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    std::string name_;
    int sampleRate_;
    int channels_;
    int frames_;
    std::vector<float> samples_;
};

}  // namespace pel
