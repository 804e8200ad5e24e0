#include "core/audio/audio_recorder.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/audio/mixer.h"

namespace pel {
namespace {

constexpr int kBlock = 512;
constexpr size_t kHeaderBytes = 58;  // RIFF, fmt (18 bytes with cbSize), fact, data headers

void Put16(uint8_t*& p, uint16_t v) {
    *p++ = uint8_t(v);
    *p++ = uint8_t(v >> 8);
}
void Put32(uint8_t*& p, uint32_t v) {
    for (int i = 0; i < 4; ++i) *p++ = uint8_t(v >> (8 * i));
}
void PutTag(uint8_t*& p, const char* tag) {
    std::memcpy(p, tag, 4);
    p += 4;
}

// A float WAV header for `frames` stereo frames; the fact chunk is what float files carry by convention.
void Header(uint8_t* out, int rate, int64_t frames) {
    const uint32_t dataBytes = uint32_t(std::min<int64_t>(frames * 8, 0xFFFFFFFFll - kHeaderBytes));
    uint8_t* p = out;
    PutTag(p, "RIFF");
    Put32(p, uint32_t(kHeaderBytes - 8 + dataBytes));
    PutTag(p, "WAVE");
    PutTag(p, "fmt ");
    Put32(p, 18);
    Put16(p, 3);  // IEEE float
    Put16(p, 2);
    Put32(p, uint32_t(rate));
    Put32(p, uint32_t(rate * 8));
    Put16(p, 8);
    Put16(p, 32);
    Put16(p, 0);
    PutTag(p, "fact");
    Put32(p, 4);
    Put32(p, uint32_t(dataBytes / 8));
    PutTag(p, "data");
    Put32(p, dataBytes);
}

}  // namespace

AudioRecorder::AudioRecorder(Mixer& mixer) : mixer_(mixer), block_(size_t(kBlock) * 2) {}

AudioRecorder::~AudioRecorder() { Close(nullptr); }

bool AudioRecorder::Open(const std::string& path, std::string* error) {
    Close(nullptr);
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        if (error) *error = "cannot write the audio " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    uint8_t header[kHeaderBytes];
    Header(header, mixer_.sampleRate(), 0);
    failed_ = std::fwrite(header, 1, sizeof header, file_) != sizeof header;
    seconds_ = 0.0;
    frames_ = 0;
    mixer_.SetListener(AudioListener::Recorder);
    return !failed_;
}

void AudioRecorder::Advance(double dt) {
    if (!file_ || !(dt > 0) || !std::isfinite(dt)) return;
    // The frames owed are counted from the whole time so far, rounded: frame times such as 0.02 s, which a
    // float holds a hair short, still add up to the expected length.
    seconds_ += dt;
    const int64_t owed = std::llround(seconds_ * mixer_.sampleRate());
    for (int64_t left = owed - frames_; left > 0;) {
        const int n = int(std::min<int64_t>(left, kBlock));
        mixer_.Render(block_.data(), n);
        if (std::fwrite(block_.data(), sizeof(float) * 2, size_t(n), file_) != size_t(n)) failed_ = true;
        frames_ += n;
        left -= n;
    }
}

bool AudioRecorder::Close(std::string* error) {
    if (!file_) return true;
    uint8_t header[kHeaderBytes];
    Header(header, mixer_.sampleRate(), frames_);
    bool ok = !failed_ && std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(header, 1, sizeof header, file_) == sizeof header;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    mixer_.SetListener(AudioListener::Nobody);
    if (!ok && error) *error = "cannot write the audio " + path_ + ": the disk refused part of it";
    return ok;
}

}  // namespace pel
