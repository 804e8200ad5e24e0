#pragma once
// The last stage of the master output: a peak limiter that reacts at once to a peak and recovers smoothly,
// so any number of overlapping effects stays inside [-1, 1] without the harsh crackle of hard clipping and
// without pumping. Quiet material below the threshold passes untouched.
namespace pel {

class SoftLimiter {
public:
    explicit SoftLimiter(int sampleRate, float threshold = 0.89f, float releaseSeconds = 0.15f);

    // Limits an interleaved stereo buffer in place; both channels share one gain so the image stays put.
    // Non-finite samples become 0.
    void Process(float* interleavedStereo, int frames);

    // Gain applied to the last frame (1 = no reduction).
    float gain() const { return gain_; }
    float threshold() const { return threshold_; }

private:
    float threshold_;
    float releaseCoeff_;
    float envelope_ = 0.0f;
    float gain_ = 1.0f;
};

}  // namespace pel
