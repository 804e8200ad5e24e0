// The inner loop of the mixer: resampling one voice into the output block.
#include <cmath>

#include "core/audio/mixer_core.h"

namespace pel::detail {
namespace {

// Four-point Catmull-Rom interpolation: smoother than linear for pitched-up chip sounds, still cheap.
inline float Cubic(float xm1, float x0, float x1, float x2, float t) {
    // The curve passes through x0 at t = 0 and x1 at t = 1; the outer two points only set the
    // slopes there.
    const float c1 = 0.5f * (x1 - xm1);
    const float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
    const float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
    return ((c3 * t + c2) * t + c1) * t + x0;
}

void Finish(VoiceState& v) {
    v.status = VoiceStatus::Stopped;
    v.position = 0.0;
}

template <int Channels>
void Mix(VoiceState& v, double step, float gain, float dGain, float* out, int frames) {
    const float* s = v.clip->samples().data();
    const int len = v.clip->frames();
    const bool loop = v.loop;
    // Neighbours outside the clip: wrap for loops, silence past the end, the first sample before the start.
    auto at = [&](int k, int c) -> float {
        if (k >= 0 && k < len) return s[size_t(k) * Channels + c];
        if (loop) {
            // The remainder keeps the sign of k, so index -1 in a 100-frame loop becomes 99. It
            // also covers clips shorter than the four points.
            k %= len;
            if (k < 0) k += len;
            return s[size_t(k) * Channels + c];
        }
        return k < 0 ? s[c] : 0.0f;
    };
    double pos = v.position;
    for (int n = 0; n < frames; ++n) {
        if (pos >= len) {
            if (!loop) {
                Finish(v);
                return;
            }
            pos = std::fmod(pos, double(len));
        }
        const int i = int(pos);
        const float t = float(pos - i);
        float y[Channels];
        // The fast path is taken only when all four points, i - 1 to i + 2, lie inside the clip.
        if (i >= 1 && i + 2 < len) {
            const float* p = s + size_t(i) * Channels;
            for (int c = 0; c < Channels; ++c) y[c] = Cubic(p[c - Channels], p[c], p[c + Channels], p[c + 2 * Channels], t);
        } else {
            for (int c = 0; c < Channels; ++c) y[c] = Cubic(at(i - 1, c), at(i, c), at(i + 1, c), at(i + 2, c), t);
        }
        out[2 * n] += y[0] * gain;
        // Index Channels - 1 is 0 for mono, which sends the one channel to both sides, and 1 for
        // stereo.
        out[2 * n + 1] += y[Channels - 1] * gain;
        pos += step;
        gain += dGain;
    }
    // May be at or past the end; the next call wraps or finishes the voice before it reads a
    // sample.
    v.position = pos;
}

}  // namespace

// Adds to out, which holds interleaved stereo frames. The gain ramp stops one increment short of
// gainEnd: 0 to 1 over 4 frames uses 0, 0.25, 0.5 and 0.75, so a following block that starts at
// gainEnd continues evenly.
void MixVoiceInto(VoiceState& v, double step, float gainStart, float gainEnd, float* out, int frames) {
    if (!v.clip || frames <= 0) return;
    const float dGain = (gainEnd - gainStart) / float(frames);
    if (v.clip->channels() == 2) Mix<2>(v, step, gainStart, dGain, out, frames);
    else Mix<1>(v, step, gainStart, dGain, out, frames);
}

// Moves the position as if the frames had been played, without producing output; a voice that is
// not looping stops on reaching the end.
void AdvanceVoice(VoiceState& v, double step, int64_t frames) {
    if (!v.clip) return;
    const double len = v.clip->frames();
    v.position += step * double(frames);
    if (v.position >= len) {
        if (v.loop) v.position = std::fmod(v.position, len);
        else Finish(v);
    }
}

}  // namespace pel::detail
