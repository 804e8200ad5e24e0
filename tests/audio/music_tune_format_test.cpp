// The parts of the tune format that songs lean on: drum kits, softer notes, the echo, and mistakes
// reported with the file, the line and the place.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "core/audio/audio_test_util.h"
#include "core/audio/song_render.h"
#include "core/audio/synth_tune.h"

namespace pel {
namespace {

constexpr int kRate = 48000;

// A parse error is recorded without ending the test and comes back as null, so callers assert on
// the clip before they read its samples.
AudioClipPtr Render(const std::string& text) {
    std::string error;
    auto tune = ParseSynthTune(text, "music/t.tune.json", &error);
    EXPECT_TRUE(tune) << error;
    return tune ? RenderSynthTune(*tune, "t") : nullptr;
}

// Turns seconds into sample indices: from 0.25 for 0.1 covers 4800 samples starting at 12000. This
// fits only a mono clip at kRate, since channels are not counted. The span borrows the clip's
// samples, so the clip must outlive it, and the window must lie inside the clip because subspan
// does not check.
std::span<const float> Window(const AudioClipPtr& c, double from, double seconds) {
    return std::span<const float>(c->samples()).subspan(size_t(from * kRate), size_t(seconds * kRate));
}

// The window holds song rendering back until its first picture: a song asked for meanwhile waits, starts
// once let go, and one that somebody waits for is rendered at once.
TEST(SongRendering, WaitsWhileHeldUnlessSomebodyWaitsForIt) {
    std::string error;
    auto tune = ParseSynthTune(R"({ "tempo": 120, "instruments": { "tone": { "wave": "sine" } },
        "patterns": { "a": { "tone": "A4 C5" } }, "order": ["a"] })", "music/t.tune.json", &error);
    ASSERT_TRUE(tune) << error;
    // The flag is static and holds back every song, so it is set only after the assertion above,
    // which could otherwise leave the test with the hold still on.
    Song::renderingHeld = true;
    auto held = Song::FromTune("held", *tune);
    held->Request();
    // Gives a render that ignored the hold time to finish and show itself as a clip.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_FALSE(held->clip()) << "nothing is rendered while held";
    EXPECT_TRUE(held->IsRendering()) << "but the song is on its way";
    // The hold is still on here, so Wait has to get past it, and without a Request before it.
    auto waited = Song::FromTune("waited", *tune);
    EXPECT_TRUE(waited->Wait()) << "a song waited for is never held back";
    Song::renderingHeld = false;
    // Polls for up to 400 × 5 ms = 2 s and stops as soon as the clip appears. Request is not
    // called again: clearing the flag must be enough.
    for (int i = 0; i < 400 && !held->clip(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(held->clip()) << "let go, the held song renders by itself";
}

TEST(MusicTuneFormat, KitPiecesPlayTheirOwnVoiceOnTheirSteps) {
    // One beat per step at 60 BPM: the low piece on step 1, the high one on step 3.
    AudioClipPtr c = Render(R"({ "tempo": 60, "stepsPerBeat": 1, "instruments": { "drums": { "attack": 0, "release": 0, "kit": {
        "lo": { "wave": "sine", "freq": 110, "duration": 0.5 },
        "hi": { "wave": "sine", "freq": 880, "duration": 0.5 } } } },
        "patterns": { "a": { "drums": "lo . hi ." } }, "order": ["a"] })");
    ASSERT_TRUE(c);
    EXPECT_NEAR(test::ZeroCrossingHz(Window(c, 0.0, 0.45), kRate), 110.0, 1.0);
    // The rest on step 2 must be exactly zero: the low piece ends at 0.5 s and the release is 0,
    // so nothing may ring on into this second.
    EXPECT_EQ(test::Peak(Window(c, 1.0, 0.9)), 0.0f);
    EXPECT_NEAR(test::ZeroCrossingHz(Window(c, 2.0, 0.45), kRate), 880.0, 2.0);
}

TEST(MusicTuneFormat, ALevelSuffixPlaysTheNoteAtThatManyTenths) {
    AudioClipPtr c = Render(R"({ "tempo": 60, "stepsPerBeat": 1, "instruments": { "tone": { "wave": "sine", "attack": 0, "release": 0, "volume": 0.8 } },
        "patterns": { "a": { "tone": "A4 A4@5 x@2" } }, "order": ["a"] })");
    ASSERT_TRUE(c);
    // Each step lasts one second, and the windows leave out its first and last tenth, so no
    // neighbouring note is measured.
    const float full = test::Peak(Window(c, 0.1, 0.8));
    EXPECT_NEAR(full, 0.8f, 0.01f);
    // Dividing by the plain note's peak takes the instrument's volume out: @5 should peak near 0.8
    // × 0.5 = 0.4, and @2 near 0.16.
    EXPECT_NEAR(test::Peak(Window(c, 1.1, 0.8)) / full, 0.5f, 0.01f);
    EXPECT_NEAR(test::Peak(Window(c, 2.1, 0.8)) / full, 0.2f, 0.01f);
}

TEST(MusicTuneFormat, TheEchoRepeatsASentNoteSofterEachTime) {
    // A short blip at the start, echoed every half beat (0.25 s at 120 BPM) at 0.5 of the one before.
    AudioClipPtr c = Render(R"({ "tempo": 120, "stepsPerBeat": 4, "echo": { "beats": 0.5, "feedback": 0.5, "lowPass": 0 },
        "instruments": { "blip": { "wave": "sine", "freq": 1000, "duration": 0.05, "attack": 0.002, "release": 0.01, "volume": 0.8, "echo": 1 } },
        "patterns": { "a": { "blip": "x . . . . . . . . . . . . . . ." } }, "order": ["a"] })");
    ASSERT_TRUE(c);
    // With a volume of 0.8, the peaks should run about 0.8 for the note, 0.8 for the first repeat
    // and 0.4 for the second.
    const float dry = test::Peak(Window(c, 0.0, 0.1));
    const float first = test::Peak(Window(c, 0.25, 0.1));
    const float second = test::Peak(Window(c, 0.5, 0.1));
    EXPECT_NEAR(first / dry, 1.0f, 0.05f);   // a full send comes back once at its own level...
    EXPECT_NEAR(second / first, 0.5f, 0.05f);  // ...and then at the feedback's share each time
    // The window ends at 0.24 s, just before the first repeat at 0.25 s.
    EXPECT_EQ(test::Peak(Window(c, 0.1, 0.14)), 0.0f) << "silence between the repeats";
}

// The tune has an echo but the instrument sends nothing to it. The window from 0.1 to 1.0 s covers
// the times at which repeats would fall, 0.25, 0.5 and 0.75 s.
TEST(MusicTuneFormat, WithoutAnEchoSendTheNoteIsDry) {
    AudioClipPtr c = Render(R"({ "tempo": 120, "echo": { "beats": 0.5, "feedback": 0.5 },
        "instruments": { "blip": { "wave": "sine", "freq": 1000, "duration": 0.05 } },
        "patterns": { "a": { "blip": "x . . . . . . ." } }, "order": ["a"] })");
    ASSERT_TRUE(c);
    EXPECT_EQ(test::Peak(Window(c, 0.1, 0.9)), 0.0f);
}

// A tune with one mistake, and the part of the error that gives its line, its path and the reason.
struct FormatError {
    const char* text;
    const char* message;  // found in the error, which starts with the file
};

class MusicTuneErrors : public testing::TestWithParam<FormatError> {};

TEST_P(MusicTuneErrors, NameTheFileTheLineAndThePlace) {
    std::string error;
    EXPECT_FALSE(ParseSynthTune(GetParam().text, "music/t.tune.json", &error));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind("music/t.tune.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

#define PEL_HEAD "{\n  \"tempo\": 120,\n  \"instruments\": {\n    \"lead\": { \"wave\": \"sine\" },\n    \"drums\": { \"kit\": { \"k\": {}, \"h\": {} } }\n  },\n"
INSTANTIATE_TEST_SUITE_P(
    Music, MusicTuneErrors,
    testing::Values(
        FormatError{PEL_HEAD "  \"patterns\": {\n    \"a\": {\n      \"lead\": \"C5 Q5\"\n    }\n  },\n  \"order\": [\"a\"]\n}",
                    "line 9: patterns.a.lead: step 2: \"Q5\" is not a note"},
        FormatError{PEL_HEAD "  \"patterns\": {\n    \"a\": { \"lead\": \"C5\" },\n    \"b\": {\n      \"drums\": [\n        \"k h\",\n        \"k s\"\n      ]\n    }\n  },\n  \"order\": [\"a\", \"b\"]\n}",
                    "line 12: patterns.b.drums[1]: step 2: \"s\" is not a piece of this kit (h, k, - or .)"},
        FormatError{PEL_HEAD "  \"patterns\": { \"a\": { \"lead\": \"C5@0 .\" } },\n  \"order\": [\"a\"]\n}",
                    "line 7: patterns.a.lead: step 1: \"C5@0\": a level is @1 to @9"},
        FormatError{"{\n  \"instruments\": {\n    \"lead\": {\n      \"echo\": 2\n    }\n  },\n  \"patterns\": {},\n  \"order\": [\"a\"]\n}",
                    "line 4: instruments.lead.echo: 2 is out of range"},
        FormatError{"{\n  \"echo\": { \"beats\": 1, \"wet\": 1 },\n  \"instruments\": { \"l\": {} },\n  \"patterns\": {},\n  \"order\": [\"a\"]\n}",
                    "line 2: echo.wet: unknown member"},
        FormatError{"{\n  \"instruments\": { \"d\": { \"kit\": { \"-\": {} } } },\n  \"patterns\": {},\n  \"order\": [\"a\"]\n}",
                    "line 2: instruments.d.kit.-: a kit piece is named"},
        FormatError{"{\n  \"instruments\": { \"l\": {} },\n  \"patterns\": { \"a\": { \"l\": \"C4\" } },\n  // a comment with \"order\": in it\n  \"order\": [\"a\", \"zz\"]\n}",
                    "line 5: order[1]: no pattern named \"zz\""}));
#undef PEL_HEAD

}  // namespace
}  // namespace pel
