/*
 * Decodes a complete Ogg Vorbis file held in memory into an audio clip. The data is pulled from
 * stb_vorbis block by block into a growing sample vector, which is then moved into the clip.
 * Failures return null through Fail, which also stores a readable reason when the caller passed an
 * error string.
 */
#include "core/audio/vorbis.h"

#include <climits>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace pel {
namespace {

// The longest stream we agree to hold in memory: a broken length field must not eat the machine.
constexpr size_t kMaxFrames = size_t(48000) * 60 * 30;

// Returning the null clip lets callers report and leave in one statement.
AudioClipPtr Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return nullptr;
}

const char* VorbisErrorText(int code) {
    switch (code) {
        case VORBIS_outofmem: return "out of memory";
        case VORBIS_unexpected_eof: return "the file ends too early";
        case VORBIS_invalid_setup: return "invalid Vorbis setup header";
        case VORBIS_invalid_stream: return "invalid Vorbis stream";
        case VORBIS_missing_capture_pattern: return "not an Ogg file (no OggS page)";
        case VORBIS_invalid_stream_structure_version: return "unsupported Ogg stream version";
        case VORBIS_invalid_first_page: return "invalid first Ogg page";
        case VORBIS_bad_packet_type: return "bad Vorbis packet";
        case VORBIS_cant_find_last_page: return "cannot find the last Ogg page";
        case VORBIS_seek_failed: return "seek failed";
        case VORBIS_ogg_skeleton_not_supported: return "Ogg skeleton streams are not supported";
        case VORBIS_feature_not_supported: return "uses a Vorbis feature the decoder lacks";
        case VORBIS_too_many_channels: return "too many channels";
        default: return "not a valid Ogg Vorbis file";
    }
}

}  // namespace

AudioClipPtr DecodeVorbis(std::span<const uint8_t> bytes, std::string clipName, std::string* error) {
    if (bytes.empty()) return Fail(error, "the file is empty");
    // stb_vorbis takes the length as an int, so a larger size would not survive the cast.
    if (bytes.size() > size_t(INT_MAX)) return Fail(error, "the file is too large");
    int code = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &code, nullptr);
    if (!v) return Fail(error, std::string("Ogg Vorbis: ") + VorbisErrorText(code));

    const stb_vorbis_info info = stb_vorbis_get_info(v);
    // One or two channels are kept and higher counts are requested as two. The same number must be
    // used for the block size, the decoder call and the frame arithmetic below.
    const int channels = info.channels <= 1 ? 1 : 2;
    const int rate = int(info.sample_rate);
    std::vector<float> samples;
    std::vector<float> block(size_t(4096) * channels);
    bool tooLong = false;
    for (;;) {
        // The decoder is given the block's size in floats but returns frames per channel, hence
        // the multiplication when copying. Zero means the stream has ended.
        int frames = stb_vorbis_get_samples_float_interleaved(v, channels, block.data(), int(block.size()));
        if (frames <= 0) break;
        samples.insert(samples.end(), block.begin(), block.begin() + size_t(frames) * channels);
        // Checked after every block, so memory use passes the limit by at most one block of 4096
        // frames.
        if (samples.size() / channels > kMaxFrames) {
            tooLong = true;
            break;
        }
    }
    // The loop leaves through break even when the stream is too long, so the decoder is closed on
    // every path after a successful open.
    stb_vorbis_close(v);

    if (tooLong) return Fail(error, "Ogg Vorbis stream is longer than 30 minutes");
    if (samples.empty()) return Fail(error, "Ogg Vorbis stream holds no samples");
    AudioClipPtr clip = AudioClip::Create(std::move(clipName), rate, channels, std::move(samples));
    if (!clip) return Fail(error, "Ogg Vorbis stream has an unusable sample rate");
    return clip;
}

}  // namespace pel
