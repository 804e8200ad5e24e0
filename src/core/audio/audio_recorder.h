#pragma once
// Writes what the mixer plays to a WAV file instead of a sound device, for headless runs: each frame of
// game time renders that much audio (the whole run's time, rounded to the nearest sample, is what is owed),
// so the recording of a scripted run lines up with its frames and is the same on every run. The file is
// 32-bit float stereo at the mixer's rate and is written as it goes, so long runs need no memory for it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace pel {

class Mixer;

class AudioRecorder {
public:
    explicit AudioRecorder(Mixer& mixer);
    ~AudioRecorder();  // finishes the file
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    // Creates the file and makes the mixer's listener the recorder. False with a reason when it cannot.
    bool Open(const std::string& path, std::string* error);
    // Renders dt seconds of the mix into the file; this also moves the audio clock on.
    void Advance(double dt);
    // Writes the header's lengths and closes the file. False (with a reason) when a write failed.
    bool Close(std::string* error);
    int64_t framesWritten() const { return frames_; }

private:
    Mixer& mixer_;
    std::FILE* file_ = nullptr;
    std::string path_;
    double seconds_ = 0.0;  // game time recorded so far
    int64_t frames_ = 0;
    bool failed_ = false;
    std::vector<float> block_;
};

}  // namespace pel
