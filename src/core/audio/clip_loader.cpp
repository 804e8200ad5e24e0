/*
 * Turns the bytes of a sound file into a clip by picking a decoder, first by the extension of
 * source and then by the leading four bytes. LoadAudioClip passes its path as source, so that one
 * string selects the synth parsers, names the clip and opens the error messages. A failure comes
 * back as null with a message, which LoadAudioClip logs.
 */
#include "core/audio/clip_loader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/audio/synth_effect.h"
#include "core/audio/synth_tune.h"
#include "core/audio/vorbis.h"
#include "core/audio/wav.h"
#include "core/log.h"

namespace pel {
namespace {

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The reason must stay a reference: callers run the decoder in the same argument list, and a copy
// could be taken before the decoder has filled it.
AudioClipPtr WithSource(AudioClipPtr clip, std::string_view source, const std::string& reason, std::string* error) {
    if (!clip && error) *error = std::string(source) + ": " + reason;
    return clip;
}

}  // namespace

std::string ClipNameFromPath(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = file.find('.');
    // A leading dot does not count as the start of an extension, so ".sfx.json" keeps its whole
    // name instead of becoming empty.
    return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}

AudioClipPtr DecodeAudioClip(std::span<const uint8_t> bytes, std::string_view source, std::string* error) {
    const std::string name = ClipNameFromPath(source);
    std::string reason;
    // Tested before the content, so a file with one of these endings goes to its parser whatever
    // its bytes are. The match is case-sensitive.
    if (EndsWith(source, ".sfx.json") || EndsWith(source, ".tune.json")) {
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // The parsers already put the source and the place in front of their messages.
        if (EndsWith(source, ".sfx.json")) {
            auto fx = ParseSynthEffect(text, source, error);
            return fx ? RenderSynthEffect(*fx, name) : nullptr;
        }
        auto tune = ParseSynthTune(text, source, error);
        return tune ? RenderSynthTune(*tune, name) : nullptr;
    }
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
        return WithSource(DecodeWav(bytes, name, &reason), source, reason, error);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        return WithSource(DecodeVorbis(bytes, name, &reason), source, reason, error);
    if (bytes.empty()) return WithSource(nullptr, source, "the file is empty", error);
    return WithSource(nullptr, source, "not a sound file the game can read (WAV, Ogg Vorbis, .sfx.json or .tune.json)", error);
}

AudioClipPtr LoadAudioClip(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(path + ": cannot open sound file");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    AudioClipPtr clip = DecodeAudioClip(bytes, path, &error);
    // The fallback covers failures without a message: the synth renderers are given no error
    // string to fill.
    if (!clip) Log::Error(error.empty() ? path + ": cannot decode sound file" : error);
    return clip;
}

}  // namespace pel
