/*
 * Turns RIFF/WAVE bytes into float clips and float clips back into WAV bytes. DecodeWav walks the
 * chunks to find the format and the sample data, checks the format, and only then converts, since
 * DecodeSample and the frame arithmetic rely on those checks. Decoded samples are interleaved, one
 * or two to a frame, with integer encodings scaled to about -1 to 1. EncodeWav goes the other way
 * through the Put helpers, which append little-endian fields to a byte vector.
 */
#include "core/audio/wav.h"

#include <cmath>
#include <cstring>

namespace pel {
namespace {

uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Each byte is widened to uint32_t before its shift; a plain int shifted by 24 could run into the
// sign bit. Bytes 44 AC 00 00 give 0xAC44, which is 44100.
uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

AudioClipPtr Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return nullptr;
}

struct Format {
    uint16_t tag = 0;  // 1 integer PCM, 3 IEEE float
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

// Expects a format DecodeWav has already accepted: a float that is not 32 bits wide is read as 64,
// and an integer width other than 8, 16 or 24 is read as 32. p needs no alignment, because samples
// are copied out or built byte by byte.
float DecodeSample(const uint8_t* p, const Format& f) {
    if (f.tag == 3) {
        if (f.bits == 32) {
            float v;
            std::memcpy(&v, p, 4);
            return std::isfinite(v) ? v : 0.0f;
        }
        double v;
        std::memcpy(&v, p, 8);
        return std::isfinite(v) ? float(v) : 0.0f;
    }
    switch (f.bits) {
        case 8: return (float(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
        case 16: return float(int16_t(ReadU16(p))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of a 32-bit word so that the shift back down by 8
            // copies the sign: FF FF FF becomes 0xFFFFFF00, which is -256, then -1.
            int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            return float(v) / 8388608.0f;
        }
        default: return float(double(int32_t(ReadU32(p))) / 2147483648.0);
    }
}

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xffff);
    PutU16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

}  // namespace

AudioClipPtr DecodeWav(std::span<const uint8_t> bytes, std::string clipName, std::string* error) {
    const uint8_t* b = bytes.data();
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return Fail(error, "not a WAV file (no RIFF/WAVE header)");

    Format fmt;
    bool haveFmt = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= n) {
        const uint8_t* chunk = b + pos;
        size_t size = ReadU32(chunk + 4);
        size_t avail = n - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) return Fail(error, "WAV format chunk is too short");
            fmt.tag = ReadU16(chunk + 8);
            fmt.channels = ReadU16(chunk + 10);
            fmt.sampleRate = ReadU32(chunk + 12);
            fmt.blockAlign = ReadU16(chunk + 20);
            fmt.bits = ReadU16(chunk + 22);
            if (fmt.tag == 0xFFFE) {  // extensible: the real tag opens the sub-format GUID
                if (size < 40 || avail < 40) return Fail(error, "WAV extensible format chunk is too short");
                fmt.tag = ReadU16(chunk + 32);
            }
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            // Writers that stream often leave the size unfinished; take what the file holds.
            dataSize = size < avail ? size : avail;
            // A data chunk found before the format is only remembered, and the walk goes on to
            // look for the format.
            if (haveFmt) break;
        }
        if (size > avail) break;
        pos += 8 + size + (size & 1);  // chunks are padded to even sizes
    }

    if (!haveFmt) return Fail(error, "WAV file has no format chunk");
    if (!data) return Fail(error, "WAV file has no data chunk");
    const bool isPcm = fmt.tag == 1 && (fmt.bits == 8 || fmt.bits == 16 || fmt.bits == 24 || fmt.bits == 32);
    const bool isFloat = fmt.tag == 3 && (fmt.bits == 32 || fmt.bits == 64);
    if (!isPcm && !isFloat)
        return Fail(error, "unsupported WAV encoding (format " + std::to_string(fmt.tag) + ", " +
                               std::to_string(fmt.bits) + " bits); use PCM 8/16/24/32-bit or float");
    if (fmt.channels < 1 || fmt.channels > 64) return Fail(error, "WAV file has " + std::to_string(fmt.channels) + " channels");
    if (fmt.sampleRate < 1 || fmt.sampleRate > 384000)
        return Fail(error, "WAV sample rate " + std::to_string(fmt.sampleRate) + " Hz is out of range");
    const size_t sampleBytes = fmt.bits / 8;
    const size_t frameBytes = sampleBytes * fmt.channels;
    if (fmt.blockAlign != 0 && fmt.blockAlign != frameBytes) return Fail(error, "WAV block size does not match its format");
    // The width and channel checks above keep frameBytes from being zero. A partial last frame is
    // dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2 frames.
    const size_t frames = dataSize / frameBytes;
    if (frames == 0) return Fail(error, "WAV file holds no samples");

    const int outChannels = fmt.channels == 1 ? 1 : 2;
    std::vector<float> samples(frames * size_t(outChannels));
    for (size_t f = 0; f < frames; ++f) {
        const uint8_t* frame = data + f * frameBytes;
        if (fmt.channels <= 2) {
            for (int c = 0; c < fmt.channels; ++c) samples[f * outChannels + c] = DecodeSample(frame + c * sampleBytes, fmt);
            continue;
        }
        float sum[2] = {0, 0};
        for (int c = 0; c < fmt.channels; ++c) sum[c & 1] += DecodeSample(frame + c * sampleBytes, fmt);
        // Each side is averaged, not just summed, so full-scale input stays in range. With 5
        // channels, the left takes 0, 2 and 4 and divides by 3, and the right takes 1 and 3 and
        // divides by 2.
        samples[f * 2] = sum[0] / float((fmt.channels + 1) / 2);
        samples[f * 2 + 1] = sum[1] / float(fmt.channels / 2);
    }
    AudioClipPtr clip = AudioClip::Create(std::move(clipName), int(fmt.sampleRate), outChannels, std::move(samples));
    if (!clip) return Fail(error, "WAV file is too long to play");
    return clip;
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip, WavSampleFormat format) {
    const uint32_t sampleBytes = format == WavSampleFormat::Pcm16 ? 2 : 4;
    const uint32_t channels = uint32_t(clip.channels());
    const uint32_t dataBytes = uint32_t(clip.samples().size()) * sampleBytes;
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8 bytes of tag and size: of the 44 header bytes, 36 follow
    // them.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, format == WavSampleFormat::Pcm16 ? 1 : 3);
    PutU16(out, channels);
    PutU32(out, uint32_t(clip.sampleRate()));
    PutU32(out, uint32_t(clip.sampleRate()) * channels * sampleBytes);
    PutU16(out, channels * sampleBytes);
    PutU16(out, sampleBytes * 8);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float s : clip.samples()) {
        if (format == WavSampleFormat::Pcm16) {
            // Clamping comes before the conversion because a louder sample would wrap in 16 bits.
            // Full scale maps to 32767 and -32767, so 1.0 reads back as 32767/32768.
            float c = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
            PutU16(out, uint16_t(int16_t(std::lrint(c * 32767.0f))));
        } else {
            uint32_t bits;
            std::memcpy(&bits, &s, 4);
            PutU32(out, bits);
        }
    }
    if (dataBytes & 1) out.push_back(0);
    return out;
}

}  // namespace pel
