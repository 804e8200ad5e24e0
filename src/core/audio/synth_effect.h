#pragma once
// Sound effects described as data and rendered to a clip when loaded, so the game's effects are made here
// from a few numbers rather than recorded. A description is a JSON file ("*.sfx.json"; // comments allowed):
//
//   {
//     "comment": "a short rising blip",        // ignored anywhere in the file
//     "sampleRate": 48000,                     // optional, default 48000
//     "wave": "square", "duty": 0.25,          // voice members here are defaults for every part...
//     "parts": [                               // ...and without "parts" the top level is the only voice
//       { "freq": 660, "freqEnd": 990, "duration": 0.08 },
//       { "wave": "noise", "freq": 8000, "delay": 0.02, "duration": 0.03, "volume": 0.2 }
//     ]
//   }
//
// Voice members (all optional):
//   wave      "square" | "saw" | "triangle" | "sine" | "noise"          default "square"
//   duty      square wave's high fraction, 0.01..0.99                  default 0.5
//   freq      start pitch in Hz or a note name ("A4", "C#5", "Db3")    default 440; noise: redraw rate
//   freqEnd   pitch reached at the end of the duration                 default: the same object's freq
//   slide     "exp" (even in pitch) | "linear" (even in Hz)            default "exp"
//   vibrato   { "depth": semitones, "rate": Hz, "delay": seconds }     default none
//   attack, decay, release   seconds; sustain level 0..1               default 0.005, 0, 0.02; 1
//   lowPass, highPass        cut-off in Hz, 0 = off                    default 0
//   volume    0..1                                                     default 0.5
//   duration  seconds, release included                                default 0.2
//   delay     seconds before this part starts                          default 0
//   seed      whole number choosing the noise sequence                 default 1
//
// The clip is mono and as long as the latest-ending part; samples are clamped to [-1, 1].
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio/audio_clip.h"
#include "core/audio/synth_voice.h"

namespace pel {

struct SynthEffect {
    int sampleRate = 48000;
    std::vector<SynthVoice> parts;
};

// Reads a description. source names the file in error messages, which come as
// "source: line 4, column 7: ..." for broken JSON and "source: parts[1].wave: ..." for a wrong member.
std::optional<SynthEffect> ParseSynthEffect(std::string_view json, std::string_view source, std::string* error);

// Renders the parts into a mono clip; null when the effect has no sound at all (no parts, zero length).
AudioClipPtr RenderSynthEffect(const SynthEffect& effect, std::string clipName);

}  // namespace pel
