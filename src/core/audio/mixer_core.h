#pragma once
// Inside of the mixer, shared by Mixer and AudioSource and never seen by game code. The core outlives the
// Mixer object while voices still point at it, so a voice destroyed late never touches freed memory.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/audio/audio_clip.h"
#include "core/audio/mixer.h"
#include "core/audio/soft_limiter.h"

namespace pel::detail {

enum class VoiceStatus { Stopped, Playing, Paused };

struct VoiceState {
    AudioClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    MixerGroup* output = nullptr;
    VoiceStatus status = VoiceStatus::Stopped;
    double position = 0.0;   // in clip frames
    float lastGain = 0.0f;   // gain at the end of the last block, the start of the next block's ramp
    bool gainPrimed = false; // false right after Play: the first block starts at its target gain
};

struct MixerCore {
    explicit MixerCore(int rate) : sampleRate(rate), limiter(rate) {}

    mutable std::mutex mutex;
    int sampleRate;
    std::vector<std::unique_ptr<MixerGroup>> groups;
    std::vector<VoiceState*> voices;  // registered by each AudioSource for its lifetime
    SoftLimiter limiter;
    int64_t clockFrames = 0;
    double clockFraction = 0.0;  // part of a frame of game time not yet given to the voices
    bool deviceDriven = false;

    // Product of the group gains from g up to Master; g null means Master.
    float ChainGain(const MixerGroup* g) const {
        if (!g) g = groups.front().get();
        float gain = 1.0f;
        for (; g; g = g->parent_) gain *= g->gain_;
        return gain;
    }
};

// Resampling step of a voice: clip frames per output frame.
inline double VoiceStep(const VoiceState& v, int outputRate) { return double(v.pitch) * v.clip->sampleRate() / outputRate; }

// Adds frames of the voice to an interleaved stereo buffer with a gain ramping from gainStart to gainEnd,
// and moves it on; a one-shot that reaches its end stops and rewinds.
void MixVoiceInto(VoiceState& v, double step, float gainStart, float gainEnd, float* out, int frames);

// Moves the voice on by frames without producing sound.
void AdvanceVoice(VoiceState& v, double step, int64_t frames);

}  // namespace pel::detail
