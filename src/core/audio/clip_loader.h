#pragma once
// One way in for every sound file the game ships: recorded WAV and Ogg Vorbis files, and the synthesizer's
// effect ("*.sfx.json") and tune ("*.tune.json") descriptions, which are rendered here at load.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/audio/audio_clip.h"

namespace pel {

// Clip name for a file: its file name up to the first dot ("assets/sounds/blip.sfx.json" -> "blip").
std::string ClipNameFromPath(std::string_view path);

// Decodes bytes whose kind is told by the content (RIFF, OggS) or, for the synth descriptions, by the
// extension of source. On failure returns null and sets *error to a message that starts with source.
AudioClipPtr DecodeAudioClip(std::span<const uint8_t> bytes, std::string_view source, std::string* error);

// Reads and decodes a file; on any failure logs an error naming the file and the fault and returns null.
AudioClipPtr LoadAudioClip(const std::string& path);

}  // namespace pel
