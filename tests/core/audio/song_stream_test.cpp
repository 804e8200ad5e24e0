// Songs streamed a piece at a time sound as the song drawn whole, while only a few pieces are held.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "audio_test_util.h"
#include "core/audio/audio_source.h"
#include "core/audio/mixer.h"
#include "core/audio/song_render.h"
#include "core/audio/synth_tune.h"
#include "core/audio/tune_renderer.h"

namespace pel {
namespace {

constexpr int kRate = 48000;

// Eight seconds: held pad notes that cross the one-second pieces, drums, and an echo fed by the lead,
// whose repeats also cross the pieces.
SynthTune BusyTune() {
    std::string error;
    auto tune = ParseSynthTune(R"({ "tempo": 120, "stepsPerBeat": 2,
        "echo": { "beats": 0.75, "feedback": 0.5, "lowPass": 3000 },
        "instruments": {
          "pad": { "wave": "saw", "attack": 0.3, "release": 0.8, "volume": 0.3, "lowPass": 1500 },
          "lead": { "wave": "square", "duty": 0.25, "decay": 0.1, "sustain": 0.6, "volume": 0.3, "echo": 0.6 },
          "drums": { "kit": { "k": { "wave": "sine", "freq": 150, "freqEnd": 40, "duration": 0.15 },
                              "h": { "wave": "noise", "freq": 20000, "duration": 0.03, "highPass": 7000 } } } },
        "patterns": { "a": {
          "pad": "C3 - - - - - - - - - - - G2 - - -",
          "lead": "E5 . G5 - C6 . . B5 A5 - - . G5 . E5 .",
          "drums": "k h . h k h k h k h . h k h k h" } },
        "order": ["a", "a", "a", "a"] })",
                               "music/busy.tune.json", &error);
    EXPECT_TRUE(tune) << error;
    return tune ? *tune : SynthTune{};
}

float MaxDifference(std::span<const float> a, std::span<const float> b) {
    EXPECT_EQ(a.size(), b.size());
    float most = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) most = std::max(most, std::fabs(a[i] - b[i]));
    return most;
}

class TuneInPieces : public testing::TestWithParam<size_t> {};

TEST_P(TuneInPieces, SoundsAsTheTuneDrawnWhole) {
    const SynthTune tune = BusyTune();
    const AudioClipPtr whole = RenderSynthTune(tune, "whole");
    ASSERT_TRUE(whole);
    TuneRenderer renderer(tune);
    std::vector<float> pieces(renderer.totalFrames());
    for (size_t at = 0; at < pieces.size(); at += GetParam())
        EXPECT_EQ(renderer.Render(std::span<float>(pieces).subspan(at, std::min(GetParam(), pieces.size() - at))),
                  std::min(GetParam(), pieces.size() - at));
    EXPECT_TRUE(renderer.finished());
    EXPECT_GT(test::Peak(whole->samples()), 0.2f);
    // The same notes and echo, added up in another order where they overlap.
    EXPECT_LT(MaxDifference(pieces, whole->samples()), 1e-5f);
}

// A few frames at a time, a prime count that never meets a beat, a second, and more than the tune.
INSTANTIATE_TEST_SUITE_P(Song, TuneInPieces, testing::Values(size_t(61), size_t(7919), size_t(48000), size_t(1) << 22));

// Renders the mixer in device-sized blocks, giving the song's worker the time a real device would.
std::vector<float> PlayThrough(Mixer& mixer, AudioSource& voice, double seconds) {
    std::vector<float> heard;
    const int block = 512;
    const ClipStream* stream = voice.clip()->stream();
    const int frames = int(seconds * kRate);
    for (int done = 0; done < frames; done += block) {
        const int64_t piece = (int64_t(voice.time() * kRate) + block + 2) / Song::kPieceFrames;
        for (int wait = 0; stream && wait < 2000 && !stream->Has(piece) && piece * Song::kPieceFrames < voice.clip()->frames(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::vector<float> b = test::RenderFrames(mixer, std::min(block, frames - done), block);
        heard.insert(heard.end(), b.begin(), b.end());
    }
    return heard;
}

TEST(SongStream, PlaysAsTheWholeSongWhileHoldingOnlyAFewPieces) {
    const SynthTune tune = BusyTune();
    auto whole = Song::FromTune("busy", tune);
    auto streamed = Song::FromTune("busy", tune);
    ASSERT_TRUE(whole->Wait());
    streamed->Request();
    for (int i = 0; i < 2000 && !streamed->clip(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const AudioClipPtr clip = streamed->clip();
    ASSERT_TRUE(clip);
    ASSERT_TRUE(clip->stream()) << "a requested tune streams";
    EXPECT_EQ(clip->frames(), whole->clip()->frames());
    EXPECT_TRUE(clip->samples().empty());

    Mixer reference(kRate), mixer(kRate);
    auto a = reference.CreateSource();
    a->SetClip(whole->clip());
    a->Play();
    auto b = mixer.CreateSource();
    b->SetClip(clip);
    b->Play();
    const double length = whole->length();
    std::vector<float> expected, heard;
    size_t mostPieces = 0;
    // A second at a time, noting how many pieces the stream holds meanwhile.
    for (double t = 0; t < length; t += 1.0) {
        const std::vector<float> e = test::RenderFrames(reference, kRate, 512);
        expected.insert(expected.end(), e.begin(), e.end());
        const std::vector<float> h = PlayThrough(mixer, *b, 1.0);
        heard.insert(heard.end(), h.begin(), h.end());
        mostPieces = std::max(mostPieces, clip->stream()->PieceCount());
    }
    EXPECT_LT(MaxDifference(heard, expected), 1e-4f);
    EXPECT_GT(test::Peak(heard), 0.2f);
    EXPECT_LE(mostPieces, size_t(Song::kPiecesAhead + 2)) << "of a song of " << length << " s";

    // Played again from its start, the stream draws the tune again from there.
    b->Play();
    const std::vector<float> again = PlayThrough(mixer, *b, 2.0);
    EXPECT_LT(MaxDifference(again, std::span(expected).first(again.size())), 1e-4f);
    EXPECT_LE(clip->stream()->PieceCount(), size_t(Song::kPiecesAhead + 2)) << "the pieces of the old place are let go";

    streamed->Release();
    EXPECT_FALSE(streamed->clip());
    EXPECT_FALSE(streamed->IsRendering());
}

}  // namespace
}  // namespace pel
