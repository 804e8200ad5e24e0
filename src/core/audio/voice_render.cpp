// The inner loop of the mixer: resampling one voice into the output block.
#include <algorithm>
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

// Samples of a clip held whole.
template <int Channels>
struct WholeClip {
    const float* s;
    int len;
    // The four frames from i - 1 on when they lie in one run of samples, else null.
    const float* Run(int i) const { return i >= 1 && i + 2 < len ? s + size_t(i) * Channels : nullptr; }
    float Sample(int k, int c) const { return s[size_t(k) * Channels + c]; }
};

// Samples of a streamed clip, through the pieces of the block's window; a missing piece is silence.
template <int Channels>
struct StreamedClip {
    const ClipStream::Window& w;
    int len;
    const float* Run(int i) const {
        const int64_t piece = (i - 1) / w.pieceFrames;
        if (i < 1 || i + 2 >= len || (i + 2) / w.pieceFrames != piece) return nullptr;
        const std::vector<float>* p = w.Find(piece);
        const size_t at = size_t(i - piece * w.pieceFrames) * Channels;
        return p && at + 3 * Channels <= p->size() ? p->data() + at : nullptr;
    }
    float Sample(int k, int c) const {
        const std::vector<float>* p = w.Find(k / w.pieceFrames);
        const size_t at = size_t(k % w.pieceFrames) * Channels + size_t(c);
        return p && at < p->size() ? (*p)[at] : 0.0f;
    }
};

// Mixes frames of a clip from pos into out; the gain glides by dGain per frame and is scaled by a fade that
// moves by dFade per frame and is kept within 0..1. Returns false when a one-shot reached its end.
template <int Channels, class Clip>
bool Mix(const Clip& clip, bool loop, double& pos, double step, float gain, float dGain, float& fade, float dFade,
         float* out, int frames) {
    const int len = clip.len;
    // Neighbours outside the clip: wrap for loops, silence past the end, the first sample before the start.
    auto at = [&](int k, int c) -> float {
        if (k >= 0 && k < len) return clip.Sample(k, c);
        if (loop) {
            k %= len;
            if (k < 0) k += len;
            return clip.Sample(k, c);
        }
        return k < 0 ? clip.Sample(0, c) : 0.0f;
    };
    for (int n = 0; n < frames; ++n) {
        if (pos >= len) {
            if (!loop) return false;
            pos = std::fmod(pos, double(len));
        }
        const int i = int(pos);
        const float t = float(pos - i);
        float y[Channels];
        if (const float* p = clip.Run(i)) {
            for (int c = 0; c < Channels; ++c) y[c] = Cubic(p[c - Channels], p[c], p[c + Channels], p[c + 2 * Channels], t);
        } else {
            for (int c = 0; c < Channels; ++c) y[c] = Cubic(at(i - 1, c), at(i, c), at(i + 1, c), at(i + 2, c), t);
        }
        const float g = gain * fade;
        out[2 * n] += y[0] * g;
        out[2 * n + 1] += y[Channels - 1] * g;
        pos += step;
        gain += dGain;
        if (dFade != 0.0f) {
            fade = std::fmin(1.0f, std::fmax(0.0f, fade + dFade));
            if (fade == 1.0f || fade == 0.0f) dFade = 0.0f;
        }
    }
    return true;
}

template <int Channels>
bool MixClip(const AudioClip& clip, bool loop, double& pos, double step, float gain, float dGain, float& fade,
             float dFade, float* out, int frames) {
    ClipStream* stream = clip.stream();
    if (!stream)
        return Mix<Channels>(WholeClip<Channels>{clip.samples().data(), clip.frames()}, loop, pos, step, gain, dGain,
                             fade, dFade, out, frames);
    // The frames this block reads, with the interpolation's neighbours on either side.
    const int64_t first = int64_t(pos) - 1;
    const int64_t last = int64_t(pos + step * frames) + 3;
    const ClipStream::Window window = stream->Read(first, last);
    return Mix<Channels>(StreamedClip<Channels>{window, clip.frames()}, loop, pos, step, gain, dGain, fade, dFade,
                         out, frames);
}

}  // namespace

void MixVoiceInto(VoiceState& v, double step, float gainStart, float gainEnd, float fadeStep, float* out, int frames) {
    if (!v.clip || frames <= 0) return;
    const float dGain = (gainEnd - gainStart) / float(frames);
    const float dFade = v.fade < 1.0f ? fadeStep : 0.0f;
    if (ClipStream* stream = v.clip->stream()) stream->NoteRead(int64_t(v.position));
    const bool more = v.clip->channels() == 2
                          ? MixClip<2>(*v.clip, v.loop, v.position, step, gainStart, dGain, v.fade, dFade, out, frames)
                          : MixClip<1>(*v.clip, v.loop, v.position, step, gainStart, dGain, v.fade, dFade, out, frames);
    if (!more) Finish(v);
}

void MixTailInto(VoiceTail& t, int rampFrames, float* out, int frames) {
    if (!t.clip || t.framesLeft <= 0) return;
    const int n = std::min(frames, t.framesLeft);
    // The fade runs from the gain at the cut down to 0 at the end of the ramp.
    float fade = float(t.framesLeft) / float(rampFrames);
    const float dFade = -1.0f / float(rampFrames);
    const bool more = t.clip->channels() == 2 ? MixClip<2>(*t.clip, t.loop, t.position, t.step, t.gain, 0.0f, fade, dFade, out, n)
                                              : MixClip<1>(*t.clip, t.loop, t.position, t.step, t.gain, 0.0f, fade, dFade, out, n);
    t.framesLeft = more ? t.framesLeft - n : 0;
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
