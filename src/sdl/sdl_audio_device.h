#pragma once
// Plays a Mixer through SDL's default output device: 48 kHz stereo float, the mix rendered in SDL's audio
// callback. When no device can be opened the game runs silent and says so once; the mixer then keeps its
// clock on game time (Mixer::AdvanceClock). Owns SDL's audio subsystem: nothing else may start it.
#include <cstdint>

namespace pel {

class Mixer;

class SdlAudioDevice {
public:
    explicit SdlAudioDevice(Mixer& mixer);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the default device and starts playing. On failure logs a warning and returns false.
    bool Open();
    // Stops the callback (waiting for a block in flight) and hands the clock back to game time.
    void Close();
    bool IsOpen() const { return device_ != 0; }

    int sampleRate() const { return sampleRate_; }
    int bufferFrames() const { return bufferFrames_; }

private:
    Mixer& mixer_;
    uint32_t device_ = 0;
    bool subsystemStarted_ = false;
    int sampleRate_ = 0;
    int bufferFrames_ = 0;
};

}  // namespace pel
