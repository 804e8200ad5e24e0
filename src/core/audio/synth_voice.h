#pragma once
// One synthesized voice: an oscillator with a pitch sweep and vibrato, shaped by an ADSR envelope and
// optional high- and low-pass filters. Sound effects layer several voices; tunes play one per note.
// Rendering is plain deterministic arithmetic, so the same description always gives the same samples.
#include <cstdint>
#include <span>

namespace pel {

enum class Waveform { Square, Saw, Triangle, Sine, Noise };
enum class PitchSlide { Exponential, Linear };

struct SynthVoice {
    Waveform wave = Waveform::Square;
    float duty = 0.5f;                // square only: fraction of the period spent high
    float freq = 440.0f;              // Hz at the start; for noise, how often a new random value is drawn
    float freqEnd = 440.0f;           // Hz reached at the end of the duration
    PitchSlide slide = PitchSlide::Exponential;
    float vibratoDepth = 0.0f;        // semitones either way
    float vibratoRate = 0.0f;         // Hz
    float vibratoDelay = 0.0f;        // seconds before the vibrato starts
    float attack = 0.005f;            // seconds from silence to full level
    float decay = 0.0f;               // seconds from full level down to the sustain level
    float sustain = 1.0f;             // level held after the decay, 0..1
    float release = 0.02f;            // seconds to fade out; counted inside the duration
    float lowPass = 0.0f;             // cut-off in Hz, 0 = off
    float highPass = 0.0f;            // cut-off in Hz, 0 = off
    float lowPassEnd = -1.0f;         // low-pass cut-off reached at the end (an even glide in pitch); <0: no glide
    float highPassEnd = -1.0f;        // the same for the high-pass
    float tremoloDepth = 0.0f;        // 0..1: how far the level dips on each tremolo cycle
    float tremoloRate = 0.0f;         // Hz: a rattle, a flutter or a throb
    float volume = 0.5f;              // 0..1
    float duration = 0.2f;            // seconds, release included
    float delay = 0.0f;               // seconds of silence before the voice starts
    uint32_t seed = 1;                // noise sequence
};

// Number of frames the voice covers from the start of its buffer, delay included.
size_t VoiceEndFrame(const SynthVoice& v, int sampleRate);

// Adds the voice to a mono buffer; the voice starts delay seconds after frame startFrame and is cut at the
// buffer's end.
void MixVoice(const SynthVoice& v, int sampleRate, std::span<float> out, size_t startFrame = 0);

// Frequency of a note name such as "A4" (440 Hz), "C#5", "Db3" or "c2"; 0 when the text is not a note.
float NoteFrequency(const char* text, size_t length);

}  // namespace pel
