/*
 * Draws one voice into a buffer and turns note names into frequencies. For each frame MixVoice
 * works out the pitch, takes a sample from the waveform at the current phase, runs it through the
 * high-pass and then the low-pass, scales it by envelope, volume and tremolo, and adds it to what
 * the buffer already holds. VoiceEndFrame rounds the same way as MixVoice, so a buffer sized by it
 * fits the voice exactly.
 */
#include "core/audio/synth_voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pel {
namespace {

// Second-order filter (the common "cookbook" biquad) with a Butterworth Q, run in direct form I.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    // New coefficients for a moving cut-off; the history stays, so the sound runs on without a click.
    void Retune(bool lowPass, double cutoff, int rate) {
        Biquad f = Make(lowPass, cutoff, rate);
        b0 = f.b0, b1 = f.b1, b2 = f.b2, a1 = f.a1, a2 = f.a2;
    }
    static Biquad Make(bool lowPass, double cutoff, int rate) {
        // Stays below half the sample rate, where the formulas stop working: at 48000 Hz the top
        // is 21600 Hz. A cut-off of 0 becomes 10 here, but MixVoice does not run that filter.
        cutoff = std::clamp(cutoff, 10.0, 0.45 * rate);
        const double w = 2.0 * std::numbers::pi * cutoff / rate;
        const double alpha = std::sin(w) / std::numbers::sqrt2;  // sin(w) / 2Q with Q = 1/sqrt(2)
        const double c = std::cos(w);
        const double a0 = 1 + alpha;
        Biquad f;
        if (lowPass) {
            f.b0 = (1 - c) / 2 / a0;
            f.b1 = (1 - c) / a0;
            f.b2 = f.b0;
        } else {
            f.b0 = (1 + c) / 2 / a0;
            f.b1 = -(1 + c) / a0;
            f.b2 = f.b0;
        }
        f.a1 = -2 * c / a0;
        f.a2 = (1 - alpha) / a0;
        return f;
    }
    double Run(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Band-limited step correction for the jumps of saw and square waves; keeps high notes from sounding harsh.
double PolyBlep(double t, double dt) {
    // t is the phase past the jump and dt the phase step per frame; only the frame on either side
    // of the jump is corrected. The value rises from 0 to 1 before it and from -1 to 0 after it,
    // which pulls the wave to the middle of the jump. With dt = 0 neither branch is taken, so
    // nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// The release fades from the level reached at the gate, so a note let go during its attack does
// not jump. With duration 0.2, release 0.02 and sustain 1 the gate is 0.18, and at t = 0.19 the
// level is 0.5. Zero attack, decay or release never reaches its division.
double EnvelopeAt(const SynthVoice& v, double t) {
    auto held = [&](double u) {
        if (u < v.attack) return u / v.attack;
        if (u < v.attack + v.decay) return 1.0 - (1.0 - v.sustain) * (u - v.attack) / v.decay;
        return double(v.sustain);
    };
    const double gate = std::max(0.0, double(v.duration) - v.release);
    if (t < gate) return held(t);
    if (v.release <= 0) return 0.0;
    return held(gate) * std::max(0.0, 1.0 - (t - gate) / v.release);
}

}  // namespace

size_t VoiceEndFrame(const SynthVoice& v, int sampleRate) {
    return size_t(std::llround(double(std::max(0.0f, v.delay)) * sampleRate)) +
           size_t(std::llround(double(std::max(0.0f, v.duration)) * sampleRate));
}

void MixVoice(const SynthVoice& v, int sampleRate, std::span<float> out, size_t startFrame) {
    const size_t begin = startFrame + size_t(std::llround(double(std::max(0.0f, v.delay)) * sampleRate));
    const size_t frames = size_t(std::llround(double(std::max(0.0f, v.duration)) * sampleRate));
    if (begin >= out.size() || frames == 0) return;
    const size_t count = std::min(frames, out.size() - begin);

    Biquad lp = Biquad::Make(true, v.lowPass, sampleRate);
    Biquad hp = Biquad::Make(false, v.highPass, sampleRate);
    const bool useLp = v.lowPass > 0, useHp = v.highPass > 0;
    // A filter glide moves evenly in pitch from the start cut-off to the end one.
    const bool lpGlides = useLp && v.lowPassEnd > 0 && v.lowPassEnd != v.lowPass;
    const bool hpGlides = useHp && v.highPassEnd > 0 && v.highPassEnd != v.highPass;
    constexpr size_t kRetuneFrames = 16;
    const double f0 = std::max(0.0f, v.freq), f1 = std::max(0.0f, v.freqEnd);
    const bool sweeps = f0 != f1;
    // An even pitch slide needs the ratio f1 / f0, so an end at 0 Hz falls back to linear. Halfway
    // from 440 to 880 Hz this gives about 622 Hz, linear 660.
    const bool expSweep = v.slide == PitchSlide::Exponential && f0 > 0 && f1 > 0;
    const double duty = std::clamp(double(v.duty), 0.01, 0.99);
    // Uses the full length, not count, so a voice cut off by the buffer's end keeps its slide. The
    // last frame gets u = 1.
    const double span = frames > 1 ? double(frames - 1) : 1.0;

    double phase = 0.0;
    // Xorshift never leaves 0, so a zero seed is replaced.
    uint32_t rng = v.seed ? v.seed : 0x9e3779b9u;
    auto nextNoise = [&rng] {
        rng ^= rng << 13;  // xorshift32
        rng ^= rng >> 17;
        rng ^= rng << 5;
        return double(rng) / 2147483648.0 - 1.0;
    };
    double held = nextNoise();

    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / sampleRate;
        const double u = double(i) / span;
        double f = !sweeps ? f0 : (expSweep ? f0 * std::pow(f1 / f0, u) : f0 + (f1 - f0) * u);
        if (v.vibratoDepth != 0 && v.vibratoRate > 0 && t >= v.vibratoDelay)
            f *= std::exp2(v.vibratoDepth / 12.0 * std::sin(2.0 * std::numbers::pi * v.vibratoRate * (t - v.vibratoDelay)));
        // Capped at one cycle per frame; noise then redraws on every frame at most.
        const double dt = std::min(1.0, f / sampleRate);

        double s = 0.0;
        switch (v.wave) {
            case Waveform::Square:
                s = (phase < duty ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
                // With duty 0.25 the raw mean is 0.25 - 0.75 = -0.5, which this takes away.
                s -= 2.0 * duty - 1.0;  // remove the offset of uneven duty cycles
                break;
            case Waveform::Saw: s = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
            case Waveform::Triangle: s = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
            case Waveform::Sine: s = std::sin(2.0 * std::numbers::pi * phase); break;
            case Waveform::Noise: s = held; break;
        }
        // The phase is summed frame by frame rather than computed from t, so slides and vibrato
        // bend the pitch without jumps.
        phase += dt;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            if (v.wave == Waveform::Noise) held = nextNoise();
        }
        // Sines and powers are costly, so the filters move only every 16 frames, a third of a
        // millisecond at 48000 Hz.
        if ((lpGlides || hpGlides) && i % kRetuneFrames == 0) {
            if (lpGlides) lp.Retune(true, v.lowPass * std::pow(double(v.lowPassEnd) / v.lowPass, u), sampleRate);
            if (hpGlides) hp.Retune(false, v.highPass * std::pow(double(v.highPassEnd) / v.highPass, u), sampleRate);
        }
        if (useHp) s = hp.Run(s);
        if (useLp) s = lp.Run(s);
        double level = EnvelopeAt(v, t) * v.volume;
        if (v.tremoloDepth > 0 && v.tremoloRate > 0)
            level *= 1.0 - v.tremoloDepth * 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * v.tremoloRate * t));
        out[begin + i] += float(s * level);
    }
}

float NoteFrequency(const char* text, size_t length) {
    if (length < 2 || length > 4) return 0.0f;
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = text[0];
    if (letter >= 'a' && letter <= 'g') letter = char(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return 0.0f;
    // May leave 0..11 after an accidental; the sum below still holds, as B#3 gives 48 + 12 = 60,
    // the same as C4.
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (text[i] == '#') {
        ++semitone;
        ++i;
    } else if (text[i] == 'b' && i + 1 < length) {
        --semitone;
        ++i;
    }
    bool negative = false;
    if (i < length && text[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one digit must remain, so "C" and "C10" both give 0.
    if (i + 1 != length || text[i] < '0' || text[i] > '9') return 0.0f;
    const int octave = negative ? -(text[i] - '0') : text[i] - '0';
    if (negative && octave < -1) return 0.0f;
    // A4 gives 12 * 5 + 9 = 69, hence 440 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return float(440.0 * std::exp2((midi - 69) / 12.0));
}

}  // namespace pel
