/*
 * Checks the synthesiser by measuring what it renders: pitch from zero crossings, loudness from
 * peak and RMS, and silence as an exact zero. The voice tests fill a SynthVoice directly and mix
 * it into a plain buffer, while the effect and tune tests start from JSON text, parse it and
 * render the result to a clip. The error tests are parameterised tables that feed broken JSON to
 * the two parsers and look for the file name and the place of the fault in the message.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "audio_test_util.h"
#include "core/audio/synth_effect.h"
#include "core/audio/synth_tune.h"

namespace pel {
namespace {

// Besides being the rate for the voices mixed here, this turns seconds into sample offsets in the
// effect and tune tests, so those windows are right only while the clips are rendered at the same
// rate.
constexpr int kRate = 48000;

// The buffer is sized by VoiceEndFrame and starts at zero, so what the tests measure is this one
// voice up to its end. A voice of 0.5 s gives 24000 frames.
std::vector<float> RenderVoice(const SynthVoice& v) {
    std::vector<float> out(VoiceEndFrame(v, kRate), 0.0f);
    MixVoice(v, kRate, out);
    return out;
}

// A parse failure is recorded with the parser's message but does not stop the test, because EXPECT
// is not fatal. The null returned then has to be caught by the caller, which is why callers assert
// on the clip before they read it.
AudioClipPtr Effect(std::string_view json) {
    std::string error;
    auto fx = ParseSynthEffect(json, "test.sfx.json", &error);
    EXPECT_TRUE(fx) << error;
    return fx ? RenderSynthEffect(*fx, "test") : nullptr;
}

// --- Voices ------------------------------------------------------------------------------------------

class SynthWaves : public testing::TestWithParam<Waveform> {};

// Runs once for each pitched waveform. The lower peak bound catches a voice that has the right
// pitch but is nearly silent, which zero crossings alone would not show.
TEST_P(SynthWaves, SoundsAtItsFrequency) {
    SynthVoice v;
    v.wave = GetParam();
    v.freq = v.freqEnd = 523.25f;
    v.duration = 0.5f;
    const std::vector<float> s = RenderVoice(v);
    ASSERT_EQ(s.size(), size_t(kRate / 2));
    EXPECT_NEAR(test::ZeroCrossingHz(s, kRate), 523.25, 0.5);
    EXPECT_GT(test::Peak(s), 0.3f);
    EXPECT_LE(test::Peak(s), 0.65f);  // volume 0.5 plus the small overshoot of the band-limited edges
}

INSTANTIATE_TEST_SUITE_P(Synth, SynthWaves, testing::Values(Waveform::Square, Waveform::Saw, Waveform::Triangle, Waveform::Sine));

// Each window is 1920 frames, or 40 ms. The tolerances allow for the pitch moving inside it: a
// linear slide climbs 900 Hz per second, so the first window runs from 300 to 336 Hz and averages
// about 318, within the 40 Hz allowed.
TEST(Synth, SweepMovesFromStartToEndFrequency) {
    for (PitchSlide slide : {PitchSlide::Linear, PitchSlide::Exponential}) {
        SynthVoice v;
        v.wave = Waveform::Sine;
        v.freq = 300;
        v.freqEnd = 1200;
        v.slide = slide;
        v.duration = 1.0f;
        v.release = 0;
        const std::vector<float> s = RenderVoice(v);
        const std::span<const float> all(s);
        // Over the first and last 40 ms the pitch is close to the ends.
        EXPECT_NEAR(test::ZeroCrossingHz(all.first(1920), kRate), 300.0, 40.0);
        EXPECT_NEAR(test::ZeroCrossingHz(all.last(1920), kRate), 1200.0, 60.0);
        // Halfway, the linear slide is at the mean in Hz and the exponential at the geometric mean.
        const double mid = test::ZeroCrossingHz(all.subspan(24000 - 960, 1920), kRate);
        // The mean is (300 + 1200) / 2 = 750 and the geometric mean is sqrt(300 * 1200) = 600.
        // They lie 150 Hz apart, so a tolerance of 30 cannot mistake one slide for the other.
        EXPECT_NEAR(mid, slide == PitchSlide::Linear ? 750.0 : 600.0, 30.0);
    }
}

TEST(Synth, EnvelopeShapesTheLevel) {
    SynthVoice v;
    v.wave = Waveform::Sine;
    v.freq = v.freqEnd = 1000;
    v.attack = 0.05f;
    v.decay = 0.05f;
    v.sustain = 0.5f;
    v.release = 0.1f;
    v.duration = 0.4f;
    v.volume = 1.0f;
    const std::vector<float> s = RenderVoice(v);
    const std::span<const float> all(s);
    // 96 frames are 2 ms, two full periods at 1000 Hz, so every window contains a crest and its
    // peak shows the envelope level. The last window starts at 0.398 s and ends with the voice at
    // frame 19200; a later start would run past the buffer.
    auto peakAt = [&](double t) { return test::Peak(all.subspan(size_t(t * kRate), 96)); };
    EXPECT_LT(peakAt(0.0), 0.05f);            // starts silent
    EXPECT_NEAR(peakAt(0.049), 1.0f, 0.03f);  // full at the end of the attack
    EXPECT_NEAR(peakAt(0.2), 0.5f, 0.02f);    // sustain
    EXPECT_NEAR(peakAt(0.35), 0.25f, 0.03f);  // halfway through the release
    EXPECT_LT(peakAt(0.398), 0.01f);          // gone by the end
}

// Both halves compare a filtered voice with an otherwise equal unfiltered one, so the limits are
// ratios and do not depend on the absolute level.
TEST(Synth, FiltersCutTheirSide) {
    SynthVoice noise;
    noise.wave = Waveform::Noise;
    noise.freq = noise.freqEnd = 48000;
    noise.duration = 0.3f;
    SynthVoice dark = noise;
    dark.lowPass = 400;
    // Fast changes between neighbouring samples come from high frequencies, so a low-pass must
    // shrink this figure even though the noise stays audible. The size() - 1 needs at least one
    // sample.
    auto roughness = [](const std::vector<float>& s) {  // energy of the sample-to-sample change
        std::vector<float> d(s.size() - 1);
        for (size_t i = 1; i < s.size(); ++i) d[i - 1] = s[i] - s[i - 1];
        return test::Rms(d);
    };
    EXPECT_LT(roughness(RenderVoice(dark)), 0.1 * roughness(RenderVoice(noise)));

    SynthVoice low;
    low.wave = Waveform::Sine;
    low.freq = low.freqEnd = 100;
    low.duration = 0.3f;
    SynthVoice thin = low;
    thin.highPass = 3000;
    // The tone lies at a thirtieth of the cutoff. A single-pole high-pass would still let through
    // about 100 / 3000 = 0.033 of it, so the limit of 0.01 demands a steeper filter.
    EXPECT_LT(test::Rms(RenderVoice(thin)), 0.01 * test::Rms(RenderVoice(low)));
}

TEST(Synth, DelayShiftsTheVoiceAndLengthensTheClip) {
    AudioClipPtr clip = Effect(R"({ "parts": [ { "duration": 0.1 }, { "duration": 0.1, "delay": 0.25, "wave": "sine" } ] })");
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->length(), 0.35);
    const std::span<const float> s(clip->samples());
    EXPECT_EQ(test::Peak(s.subspan(size_t(0.11 * kRate), size_t(0.13 * kRate))), 0.0f);
    EXPECT_GT(test::Peak(s.subspan(size_t(0.26 * kRate), 480)), 0.1f);
}

// A frequency of 0 is the expected answer for text that is not a note. The letter may be in either
// case, and in "bb3" the first b is the note and the second the flat. A missing octave, as in "A"
// or "C#", and the two-digit octave of "A10" are refused, while "C-1" shows that a negative octave
// is accepted.
TEST(Synth, NoteNames) {
    struct Case {
        const char* text;
        float hz;
    } cases[] = {{"A4", 440.0f}, {"a4", 440.0f}, {"A5", 880.0f}, {"C4", 261.6256f}, {"C#4", 277.1826f},
                 {"Db4", 277.1826f}, {"bb3", 233.0819f}, {"B3", 246.9417f}, {"C-1", 8.1758f},
                 {"H4", 0}, {"A", 0}, {"A10", 0}, {"C#", 0}, {"x", 0}, {"", 0}};
    for (const Case& c : cases) EXPECT_NEAR(NoteFrequency(c.text, std::strlen(c.text)), c.hz, 0.01f) << c.text;
}

// --- Determinism -------------------------------------------------------------------------------------

TEST(Synth, SameDescriptionGivesTheSameSamples) {
    // The noise layer covers the seeded generator and its filter, the square layer the duty, sweep
    // and vibrato, so hidden state in one of these would make the two renderings differ.
    const char* json = R"({ "parts": [
        { "wave": "noise", "freq": 9000, "seed": 5, "lowPass": 3000, "duration": 0.2 },
        { "wave": "square", "duty": 0.3, "freq": 300, "freqEnd": 90, "vibrato": { "depth": 1, "rate": 9 }, "duration": 0.2 } ] })";
    AudioClipPtr a = Effect(json), b = Effect(json);
    ASSERT_TRUE(a && b);
    // The clips must be two separate objects; otherwise the comparison of samples below would
    // compare a clip with itself and prove nothing.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->samples(), b->samples());

    std::string other = json;
    // The 9 is the length of the text "seed": 5 with its quotes and space. The search has to match
    // the spacing in json exactly, because replace throws when find returns npos.
    other.replace(other.find("\"seed\": 5"), 9, "\"seed\": 6");
    AudioClipPtr c = Effect(other);
    ASSERT_TRUE(c);
    EXPECT_NE(a->samples(), c->samples());  // another seed gives other noise
}

// The empty part takes everything from the top level, including freqEnd 100. The second part
// overrides freq, and the inherited freqEnd must then be dropped, or it would slide from 300 down
// to 100 Hz. Its volume is still inherited.
TEST(Synth, TopLevelMembersAreDefaultsForEveryLayer) {
    std::string error;
    auto fx = ParseSynthEffect(R"({ "wave": "saw", "freq": 200, "freqEnd": 100, "volume": 0.3,
                                    "parts": [ {}, { "wave": "sine", "freq": 300 } ] })",
                               "t.sfx.json", &error);
    ASSERT_TRUE(fx) << error;
    ASSERT_EQ(fx->parts.size(), 2u);
    EXPECT_EQ(fx->parts[0].wave, Waveform::Saw);
    EXPECT_EQ(fx->parts[0].freqEnd, 100.0f);
    EXPECT_EQ(fx->parts[1].wave, Waveform::Sine);
    EXPECT_EQ(fx->parts[1].freqEnd, 300.0f);  // a part that names only its pitch holds it
    EXPECT_EQ(fx->parts[1].volume, 0.3f);
}

// --- Errors ------------------------------------------------------------------------------------------

struct ErrorCase {
    // For effects this is the whole document; for tunes it is only the members, since Tune adds
    // the outer braces.
    const char* json;
    const char* message;  // expected error, after the file name
};

class SynthEffectErrors : public testing::TestWithParam<ErrorCase> {};

// Calling rfind with position 0 can match only at the very start, so it tests for the prefix. The
// table's message may follow anywhere after it.
TEST_P(SynthEffectErrors, NameTheFileAndThePlace) {
    std::string error;
    EXPECT_FALSE(ParseSynthEffect(GetParam().json, "sounds/bad.sfx.json", &error));
    EXPECT_EQ(error.rfind("sounds/bad.sfx.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Synth, SynthEffectErrors,
    testing::Values(ErrorCase{"{\n  \"wave\": \"sine\",\n  \"freq\": 440,,\n}", ": line 3, column"},
                    ErrorCase{"// note\n{ \"parts\": [ {}\n  {} ] }", ": line 3, column"},
                    ErrorCase{R"({ "parts": [ {}, { "wave": "sqr" } ] })", ": parts[1].wave: unknown waveform \"sqr\""},
                    ErrorCase{R"({ "freqq": 440 })", ": freqq: unknown member"},
                    ErrorCase{R"({ "volume": 3 })", ": volume: 3 is out of range"},
                    ErrorCase{R"({ "duration": "long" })", ": duration: expected a number"},
                    ErrorCase{R"({ "freq": "H4" })", ": freq: \"H4\" is not a note name"},
                    ErrorCase{R"({ "slide": "smooth" })", ": slide: unknown slide"},
                    ErrorCase{R"({ "vibrato": { "speed": 3 } })", ": vibrato.speed: unknown member"},
                    ErrorCase{R"({ "parts": [] })", ": parts: expected a list"},
                    ErrorCase{R"({ "duration": 0 })", "no length"},
                    ErrorCase{R"({ "seed": 1.5 })", ": seed: expected a whole number"},
                    ErrorCase{"[1, 2]", "expected an object"}, ErrorCase{"", ": line 1, column 1"}));

// --- Tunes -------------------------------------------------------------------------------------------

constexpr const char* kSineInstrument = R"("tone": { "wave": "sine", "attack": 0, "release": 0, "volume": 0.5 })";

std::optional<SynthTune> Tune(const std::string& body, std::string* error) {
    return ParseSynthTune("{ " + body + " }", "music/t.tune.json", error);
}

// At 120 beats a minute and 2 steps per beat a step lasts 60 / 120 / 2 = 0.25 s. "A4 - . ." is a
// note held for two steps and then two rests; played twice it makes 8 steps or 2 s, with the
// second note starting at step 4, or 1 s. The instrument has no attack or release, so the rests
// can be checked for exact silence.
TEST(SynthTune, NotesLastTheirStepsAndTheClipTheWholeOrder) {
    std::string error;
    auto tune = Tune(std::string(R"("tempo": 120, "stepsPerBeat": 2, "instruments": { )") + kSineInstrument +
                         R"( }, "patterns": { "a": { "tone": "A4 - . ." } }, "order": ["a", "a"] )",
                     &error);
    ASSERT_TRUE(tune) << error;
    EXPECT_DOUBLE_EQ(tune->StepSeconds(), 0.25);
    EXPECT_EQ(tune->totalSteps, 8);
    ASSERT_EQ(tune->notes.size(), 2u);
    EXPECT_EQ(tune->notes[1].startStep, 4);
    EXPECT_EQ(tune->notes[1].steps, 2);

    AudioClipPtr clip = RenderSynthTune(*tune, "t");
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->length(), 2.0);
    const std::span<const float> s(clip->samples());
    EXPECT_NEAR(test::ZeroCrossingHz(s.first(size_t(0.45 * kRate)), kRate), 440.0, 0.5);
    EXPECT_EQ(test::Peak(s.subspan(size_t(0.51 * kRate), size_t(0.48 * kRate))), 0.0f);  // the rests
    EXPECT_GT(test::Peak(s.subspan(size_t(1.01 * kRate), size_t(0.4 * kRate))), 0.4f);   // second pass
}

TEST(SynthTune, DrumHitsUseTheirOwnPitchAndLength) {
    std::string error;
    auto tune = Tune(R"("tempo": 60, "stepsPerBeat": 1,
        "instruments": { "drum": { "wave": "sine", "freq": 220, "duration": 0.3, "attack": 0, "release": 0 } },
        "patterns": { "a": { "drum": "x - - ." } }, "order": ["a"] )",
                     &error);
    ASSERT_TRUE(tune) << error;
    AudioClipPtr clip = RenderSynthTune(*tune, "t");
    ASSERT_TRUE(clip);
    const std::span<const float> s(clip->samples());
    EXPECT_NEAR(test::ZeroCrossingHz(s.first(size_t(0.29 * kRate)), kRate), 220.0, 0.5);
    EXPECT_EQ(test::Peak(s.subspan(size_t(0.31 * kRate))), 0.0f);  // held steps do not lengthen a fixed hit
}

// A list of rows under one instrument sounds at the same time. Each row adds its own note, so two
// rows of one note give two entries with the same start step.
TEST(SynthTune, ChordRowsPlayTogether) {
    std::string error;
    auto tune = Tune(std::string(R"("tempo": 120, "instruments": { )") + kSineInstrument +
                         R"( }, "patterns": { "a": { "tone": ["A4 -", "E5 -"] } }, "order": ["a"] )",
                     &error);
    ASSERT_TRUE(tune) << error;
    ASSERT_EQ(tune->notes.size(), 2u);
    EXPECT_EQ(tune->notes[0].startStep, tune->notes[1].startStep);
    EXPECT_NEAR(tune->notes[1].freq, 659.255f, 0.01f);
}

class SynthTuneErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(SynthTuneErrors, NameTheFileAndThePlace) {
    std::string error;
    EXPECT_FALSE(Tune(GetParam().json, &error));
    EXPECT_EQ(error.rfind("music/t.tune.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// A valid start of a tune, so that a case using it breaks just one thing in what follows. It is a
// macro because only literals can be joined to the next string by being adjacent; a pointer
// constant like kSineInstrument cannot.
#define PEL_TONE R"("tempo": 120, "instruments": { "lead": { "wave": "sine" }, "bass": { "wave": "saw" } }, )"
// Steps in messages count from 1 but list positions from 0: "Q5" is step 3, while the unknown "c"
// is order[1]. In the length case a step lasts 6 s and the pattern 60 s, so ten entries fill 10
// minutes exactly and the eleventh, order[10], is the first refused. The cases with empty patterns
// also name a missing pattern "a", so the fault in the instruments or the tempo has to be reported
// ahead of that one.
INSTANTIATE_TEST_SUITE_P(
    Synth, SynthTuneErrors,
    testing::Values(
        ErrorCase{PEL_TONE R"("patterns": { "a": { "lead": "C5 - Q5 ." } }, "order": ["a"])", ": patterns.a.lead: step 3: \"Q5\" is not a note"},
        ErrorCase{PEL_TONE R"("patterns": { "a": { "lead": "- C5" } }, "order": ["a"])", ": patterns.a.lead: step 1: \"-\" holds a note"},
        ErrorCase{PEL_TONE R"("patterns": { "a": { "lead": "C5 . . .", "bass": "C3 . ." } }, "order": ["a"])",
                  ": patterns.a.lead: 4 steps, but patterns.a.bass has 3"},
        ErrorCase{PEL_TONE R"("patterns": { "a": { "lead": ["C5 .", 7] } }, "order": ["a"])", ": patterns.a.lead[1]: expected a string"},
        ErrorCase{PEL_TONE R"("patterns": { "a": { "drum": "x" } }, "order": ["a"])", ": patterns.a.drum: no instrument named \"drum\""},
        ErrorCase{PEL_TONE R"("patterns": { "a": { "lead": "C5" } }, "order": ["a", "c"])", ": order[1]: no pattern named \"c\""},
        ErrorCase{PEL_TONE R"("patterns": { "a": { "lead": "C5" } }, "order": [])", ": order: expected a list"},
        ErrorCase{PEL_TONE R"("patterns": { "a": { "lead": "C5" } })", ": order: missing"},
        ErrorCase{PEL_TONE R"("patterns": { "a": { } }, "order": ["a"])", ": patterns.a: the pattern has no steps"},
        ErrorCase{PEL_TONE R"("patterns": { "a": { "lead": "C5" } }, "order": ["a"], "speed": 3)", ": speed: unknown member"},
        ErrorCase{R"("instruments": { "lead": { "wav": "sine" } }, "patterns": {}, "order": ["a"])", ": instruments.lead.wav: unknown member"},
        ErrorCase{R"("instruments": { "lead": { "delay": 1 } }, "patterns": {}, "order": ["a"])", ": instruments.lead.delay: "},
        ErrorCase{R"("tempo": 0, "instruments": {}, "patterns": {}, "order": ["a"])", ": tempo: 0 is out of range"},
        ErrorCase{R"("tempo": 10, "stepsPerBeat": 1, "instruments": { "l": {} }, "patterns": { "a": { "l": "C4 C4 C4 C4 C4 C4 C4 C4 C4 C4" } },
                  "order": ["a","a","a","a","a","a","a","a","a","a","a"])", ": order[10]: the tune grows longer than 10 minutes"},
        ErrorCase{R"("instruments": { "lead": {} }, "patterns": { "a": { "lead": "C5" } }, "order": ["a"],)", ": line 1, column"}));
#undef PEL_TONE

}  // namespace
}  // namespace pel
