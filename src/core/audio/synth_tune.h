#pragma once
// Short pieces of music written as text rows of notes and played by the effect synthesizer's voices, so the
// game can ship music composed here. A tune is a JSON file ("*.tune.json"; // comments allowed):
//
//   {
//     "tempo": 120,                 // beats per minute
//     "stepsPerBeat": 4,            // tokens per beat in a row (4: each token is a sixteenth note); default 4
//     "volume": 0.8,                // overall level 0..1; default 1
//     "sampleRate": 48000,          // optional
//     "instruments": {              // name -> voice members, as in an effect part (see synth_effect.h)
//       "lead": { "wave": "square", "duty": 0.25, "decay": 0.1, "sustain": 0.6, "volume": 0.3 },
//       "kick": { "wave": "sine", "freq": 150, "freqEnd": 40, "duration": 0.15 }
//     },
//     "patterns": {                 // name -> instrument -> one row, or a list of rows for chords
//       "a": { "lead": "C5 - E5 . G5 - - . ", "kick": "x . . . x . . ." }
//     },
//     "order": ["a", "a"]           // patterns in playing order
//   }
//
// Row tokens, separated by spaces: a note name ("C4", "F#3", "Bb5"; A4 = 440 Hz) starts a note; "-" holds the
// previous note one more step; "." is a rest; "x" plays the instrument at its own "freq" (drums). A note
// sounds for its steps and then releases. An instrument's freqEnd / freq ratio bends every note the same way.
// An instrument with its own "duration" plays every note for exactly that long, whatever the steps.
// Every row of a pattern must have the same number of steps. The clip is mono and exactly as long as the
// steps of "order"; release tails past the end are cut so the clip loops cleanly.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio/audio_clip.h"
#include "core/audio/synth_voice.h"

namespace pel {

struct SynthInstrument {
    std::string name;
    SynthVoice voice;
    bool fixedDuration = false;  // the instrument's own duration replaces the note's steps
};

struct TuneNote {
    int instrument = 0;  // index into SynthTune::instruments
    int startStep = 0;   // from the start of the tune
    int steps = 1;
    float freq = 440.0f;
};

struct SynthTune {
    int sampleRate = 48000;
    float tempo = 120.0f;
    int stepsPerBeat = 4;
    float volume = 1.0f;
    int totalSteps = 0;
    std::vector<SynthInstrument> instruments;
    std::vector<TuneNote> notes;  // every note of the tune in playing order

    double StepSeconds() const { return 60.0 / (double(tempo) * stepsPerBeat); }
};

// Reads a tune. Errors name the source and the place: "source: patterns.a.lead: step 3: ...".
std::optional<SynthTune> ParseSynthTune(std::string_view json, std::string_view source, std::string* error);

AudioClipPtr RenderSynthTune(const SynthTune& tune, std::string clipName);

}  // namespace pel
