#pragma once
// Small measuring tools for the audio tests: sine clips, a zero-crossing pitch meter and peak levels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "core/audio/audio_clip.h"
#include "core/audio/mixer.h"

namespace pel::test {

inline AudioClipPtr SineClip(float freq, double seconds, int rate = 48000, float amplitude = 0.5f, std::string name = "sine") {
    std::vector<float> s(size_t(std::llround(seconds * rate)));
    for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * float(std::sin(2.0 * std::numbers::pi * freq * double(i) / rate));
    return AudioClip::Create(std::move(name), rate, 1, std::move(s));
}

// Every `stride`-th sample starting at `offset`: one channel of an interleaved buffer.
inline std::vector<float> Channel(std::span<const float> interleaved, int stride, int offset) {
    std::vector<float> out;
    for (size_t i = size_t(offset); i < interleaved.size(); i += size_t(stride)) out.push_back(interleaved[i]);
    return out;
}

// Frequency from the upward zero crossings, timed between the first and the last (sub-sample precise).
inline double ZeroCrossingHz(std::span<const float> s, int rate) {
    double first = -1, last = -1;
    int count = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            double t = double(i - 1) + double(-s[i - 1]) / double(s[i] - s[i - 1]);
            if (first < 0) first = t;
            last = t;
            ++count;
        }
    }
    if (count < 2) return 0.0;
    return (count - 1) * double(rate) / (last - first);
}

inline float Peak(std::span<const float> s) {
    float p = 0;
    for (float v : s) p = std::fmax(p, std::fabs(v));
    return p;
}

inline double Rms(std::span<const float> s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

// Renders frames of the mix in device-sized blocks and returns the interleaved result.
inline std::vector<float> RenderFrames(Mixer& m, int frames, int block = 512) {
    std::vector<float> out(size_t(frames) * 2);
    for (int done = 0; done < frames; done += block) m.Render(out.data() + size_t(done) * 2, std::min(block, frames - done));
    return out;
}

}  // namespace pel::test
