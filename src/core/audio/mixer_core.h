#pragma once
// Inside of the mixer, shared by Mixer and AudioSource and never seen by game code. The core outlives the
// Mixer object while voices still point at it, so a voice destroyed late never touches freed memory.
#include <algorithm>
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
    float fade = 1.0f;       // fade-in after a start, 0..1: a voice never jumps from silence to a loud sample
};

// The last few milliseconds of a voice that was stopped, restarted, paused, given another clip or dropped
// while it sounded: it fades out on its own so the cut makes no click, while the voice itself is free at once.
struct VoiceTail {
    AudioClipPtr clip;
    double position = 0.0;
    double step = 1.0;
    bool loop = false;
    float gain = 0.0f;     // gain at the moment of the cut
    int framesLeft = 0;    // of the fade, which lasts kRampFrames
};

// Length of the start and stop ramps: 2 ms at 48 kHz, short enough to keep a drum's snap.
inline int RampFrames(int sampleRate) { return std::max(1, sampleRate / 500); }
inline constexpr int kMaxTails = 16;

// Output ceiling of the limiter: -1 dBFS, with a little room for rounding.
inline constexpr float kLimiterCeiling = 0.89f;

struct MixerCore {
    explicit MixerCore(int rate) : sampleRate(rate), rampFrames(RampFrames(rate)), limiter(rate, kLimiterCeiling) {}

    mutable std::mutex mutex;
    int sampleRate;
    int rampFrames;
    std::vector<std::unique_ptr<MixerGroup>> groups;
    std::vector<VoiceState*> voices;  // registered by each AudioSource for its lifetime
    SoftLimiter limiter;
    int64_t clockFrames = 0;
    double clockFraction = 0.0;  // part of a frame of game time not yet given to the voices
    bool deviceDriven = false;
    AudioListener listener = AudioListener::Nobody;
    VoiceTail tails[kMaxTails];  // fixed, so cutting a voice never allocates while the lock is held

    // Hands the audible end of v to a tail (call with the lock held, before v changes).
    void CutVoice(const VoiceState& v);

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

// Adds frames of the voice to an interleaved stereo buffer with a gain ramping from gainStart to gainEnd
// (times the voice's fade-in, which grows by fadeStep per frame), and moves it on; a one-shot that reaches
// its end stops and rewinds.
void MixVoiceInto(VoiceState& v, double step, float gainStart, float gainEnd, float fadeStep, float* out, int frames);

// Moves the voice on by frames without producing sound.
void AdvanceVoice(VoiceState& v, double step, int64_t frames);

// Adds the fading tail to the buffer and moves it on; an ended tail lets go of its clip.
void MixTailInto(VoiceTail& t, int rampFrames, float* out, int frames);

}  // namespace pel::detail
