#include "core/audio/audio_clip.h"

namespace pel {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(int(samples.size() / size_t(channels))),
      samples_(std::move(samples)) {}

AudioClipPtr AudioClip::Create(std::string name, int sampleRate, int channels, std::vector<float> interleaved) {
    if (channels < 1 || channels > 2 || sampleRate < 1 || sampleRate > 384000) return nullptr;
    if (interleaved.empty() || interleaved.size() % size_t(channels) != 0) return nullptr;
    // Frame indices are ints throughout the mixer; more than ~12 hours at 48 kHz is a broken file anyway.
    if (interleaved.size() / size_t(channels) > size_t(0x7fffffff)) return nullptr;
    return AudioClipPtr(new AudioClip(std::move(name), sampleRate, channels, std::move(interleaved)));
}

}  // namespace pel
