#include "core/audio/soft_limiter.h"

#include <cmath>

namespace pel {

SoftLimiter::SoftLimiter(int sampleRate, float threshold, float releaseSeconds)
    : threshold_(threshold), releaseCoeff_(std::exp(-1.0f / (releaseSeconds * float(sampleRate)))) {}

void SoftLimiter::Process(float* s, int frames) {
    for (int i = 0; i < frames; ++i) {
        float& l = s[2 * i];
        float& r = s[2 * i + 1];
        if (!std::isfinite(l)) l = 0.0f;
        if (!std::isfinite(r)) r = 0.0f;
        const float peak = std::fmax(std::fabs(l), std::fabs(r));
        // Instant attack: the envelope is never below the current peak, so peak × gain never exceeds the
        // threshold. The release glides back so the gain does not flutter between the peaks of a wave.
        envelope_ = peak > envelope_ ? peak : peak + releaseCoeff_ * (envelope_ - peak);
        if (envelope_ < 1e-12f) envelope_ = 0.0f;  // long silences must not sink into slow denormals
        gain_ = envelope_ > threshold_ ? threshold_ / envelope_ : 1.0f;
        l = std::fmax(-1.0f, std::fmin(1.0f, l * gain_));
        r = std::fmax(-1.0f, std::fmin(1.0f, r * gain_));
    }
}

}  // namespace pel
