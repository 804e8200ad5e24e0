#pragma once
// Ogg Vorbis decoding through stb_vorbis (Debian's libstb carries the decoder; we include only its header).
#include <cstdint>
#include <span>
#include <string>

#include "core/audio/audio_clip.h"

namespace pel {

// Decodes a whole Ogg Vorbis stream held in memory into a clip. On failure returns null and sets *error
// (when given) to the reason; the caller adds the file name. Streams with more than two channels are
// folded to stereo by the decoder.
AudioClipPtr DecodeVorbis(std::span<const uint8_t> bytes, std::string clipName, std::string* error);

}  // namespace pel
