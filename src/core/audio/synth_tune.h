#pragma once
// Music written as text rows of notes and played by the effect synthesizer's voices, so the game can ship
// songs composed here. A tune is a JSON file ("*.tune.json"; // comments allowed):
//
//   {
//     "tempo": 120,                 // beats per minute
//     "stepsPerBeat": 4,            // tokens per beat in a row (4: each token is a sixteenth note); default 4
//     "volume": 0.8,                // overall level 0..1; default 1
//     "sampleRate": 48000,          // optional
//     "echo": { "beats": 0.75, "feedback": 0.35, "lowPass": 3000 },   // optional shared echo
//     "instruments": {              // name -> voice members, as in an effect part (see synth_effect.h)
//       "lead": { "wave": "square", "duty": 0.25, "decay": 0.1, "sustain": 0.6, "volume": 0.3, "echo": 0.4 },
//       "drums": { "kit": { "k": { "wave": "sine", "freq": 150, "freqEnd": 40, "duration": 0.15 },
//                           "h": { "wave": "noise", "freq": 20000, "duration": 0.03, "highPass": 7000 } } }
//     },
//     "patterns": {                 // name -> instrument -> one row, or a list of rows for chords
//       "a": { "lead": "C5 - E5@6 . G5 - - . ", "drums": "k . h . k k h ." }
//     },
//     "order": ["a", "a"]           // patterns in playing order
//   }
//
// Row tokens, separated by spaces ("|" may mark bars and is ignored): a note name ("C4", "F#3", "Bb5";
// A4 = 440 Hz) starts a note; "-" holds the previous note one more step; "." is a rest; "x" plays the
// instrument at its own "freq"; in a drum kit's row a piece's name plays that piece. Any note or hit may end
// in "@1" to "@9" to play it softer, at that many tenths of its level. A note sounds for its steps and then
// releases. An instrument's freqEnd / freq ratio bends every note the same way. An instrument (or kit
// piece) with its own "duration" plays every note for exactly that long, whatever the steps.
// "echo" on an instrument is how much of it (0..1) goes to the tune's echo: a repeat every "beats" beats,
// each one "feedback" times the one before, darkened by "lowPass".
// Every row of a pattern must have the same number of steps. The clip is mono and exactly as long as the
// steps of "order"; release tails and echoes past the end are cut so the clip loops cleanly.
#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio/audio_clip.h"
#include "core/audio/synth_voice.h"

namespace pel {

struct SynthKitPiece {
    std::string name;  // the token that plays it, e.g. "k"
    SynthVoice voice;
    bool fixedDuration = false;
};

struct SynthInstrument {
    std::string name;
    SynthVoice voice;
    bool fixedDuration = false;  // the instrument's own duration replaces the note's steps
    float echoSend = 0.0f;       // share of the instrument sent to the tune's echo
    std::vector<SynthKitPiece> kit;  // a drum kit: rows name pieces instead of notes
};

struct TuneNote {
    int instrument = 0;  // index into SynthTune::instruments
    int piece = -1;      // index into the instrument's kit, -1 for a pitched note
    int startStep = 0;   // from the start of the tune
    int steps = 1;
    float freq = 440.0f;
    float level = 1.0f;  // 0.1..1, from an "@N" suffix
};

struct SynthTune {
    int sampleRate = 48000;
    float tempo = 120.0f;
    int stepsPerBeat = 4;
    float volume = 1.0f;
    float echoBeats = 0.75f;
    float echoFeedback = 0.0f;
    float echoLowPass = 4000.0f;
    int totalSteps = 0;
    std::vector<SynthInstrument> instruments;
    std::vector<TuneNote> notes;  // every note of the tune

    double StepSeconds() const { return 60.0 / (double(tempo) * stepsPerBeat); }
    double LengthSeconds() const { return totalSteps * StepSeconds(); }
};

// Reads a tune. Errors name the source, the line and the place: "source: line 12: patterns.a.lead: step 3: ...".
std::optional<SynthTune> ParseSynthTune(std::string_view json, std::string_view source, std::string* error);

// Renders the whole tune into a mono clip at once (TuneRenderer draws it in pieces).
AudioClipPtr RenderSynthTune(const SynthTune& tune, std::string clipName);

}  // namespace pel
