#pragma once
// RIFF WAVE reading and writing, written here because the core never calls SDL. Reads PCM at 8, 16, 24 and
// 32 bits, IEEE float at 32 and 64 bits, plain or in the extensible header. Files with more than two channels
// are folded to stereo (even channels left, odd right), since the mixer plays at most two.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio/audio_clip.h"

namespace pel {

// Decodes a WAV file held in memory. On failure returns null and sets *error (when given) to a reason that
// does not repeat the source; the caller adds the file name. clipName becomes the clip's name.
AudioClipPtr DecodeWav(std::span<const uint8_t> bytes, std::string clipName, std::string* error);

enum class WavSampleFormat { Pcm16, Float32 };

// Writes a clip as a WAV file, for dumping synthesized sounds to listen to them elsewhere.
std::vector<uint8_t> EncodeWav(const AudioClip& clip, WavSampleFormat format);

}  // namespace pel
