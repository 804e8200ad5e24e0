/*
 * Runs a Mixer with no sound device: a test creates voices, gives them generated clips, plays
 * them, and pulls interleaved stereo out with RenderFrames. Most clips are built so that the
 * expected output can be worked out frame by frame, letting tests compare samples, peaks or zero
 * crossings with exact numbers. Time moves in two ways, by rendering frames or by AdvanceClock,
 * and the clock tests at the end check how the two relate. Each test builds its own Mixer, so the
 * log history is the one thing shared between them, and it is cleared before it is read.
 */
#include "core/audio/mixer.h"

#include <gtest/gtest.h>

#include "audio_test_util.h"
#include "core/audio/audio_source.h"
#include "core/log.h"

namespace pel {
namespace {

using test::RenderFrames;

// Clips made at this rate and played at pitch 1 give one clip sample per output frame, which is
// why tests can use a frame number as an index into the clip.
constexpr int kRate = 48000;
// 48000 / 500 = 96 frames. After a pause, resume, restart or seek the gain is still moving for
// this long, so exact comparisons start at frame kRamp.
constexpr int kRamp = kRate / 500;  // the mixer's 2 ms start and stop ramps

// --- Pitch -------------------------------------------------------------------------------------------

struct PitchCase {
    int clipRate;
    float pitch;
    // 440 times the pitch. The clip's rate does not enter into it, because SineClip draws 440 Hz
    // at whatever rate it is given and the mixer has to convert.
    double expectHz;
    // The one-second clip divided by the pitch, so 1.5 gives 2/3 s.
    double expectSeconds;  // how long the one-shot plays
};

class MixerPitch : public testing::TestWithParam<PitchCase> {};

TEST_P(MixerPitch, PlaysAtScaledFrequencyAndEndsInScaledTime) {
    const PitchCase& c = GetParam();
    Mixer mixer(kRate);
    auto voice = mixer.CreateSource();
    voice->SetClip(test::SineClip(440.0f, 1.0, c.clipRate));
    voice->SetPitch(c.pitch);
    voice->Play();

    // Render in 10 ms blocks until the voice stops, keeping everything that was heard.
    std::vector<float> heard;
    int blocks = 0;
    // The cap of 400 blocks, 4 s, turns a voice that never stops into a failed check instead of a
    // hang. The slowest case needs 2 s, or about 200 blocks.
    while (voice->IsPlaying() && blocks < 400) {
        std::vector<float> b = RenderFrames(mixer, kRate / 100);
        heard.insert(heard.end(), b.begin(), b.end());
        ++blocks;
    }
    // The end is noticed only between blocks, so the count rounds up: 2/3 s is 66.67 blocks and is
    // counted as 67. The tolerance is therefore just over one 10 ms block.
    EXPECT_NEAR(blocks / 100.0, c.expectSeconds, 0.0101);
    const std::vector<float> left = test::Channel(heard, 2, 0);
    // Pitch is measured over the first 95% only, 22800 frames for the half-second case, so that
    // neither the end of the sound nor the silence after it disturbs the crossings.
    const size_t played = size_t(c.expectSeconds * kRate * 0.95);
    EXPECT_NEAR(test::ZeroCrossingHz(std::span(left).first(played), kRate), c.expectHz, c.expectHz * 0.002);
    // After the end the mix is silent.
    EXPECT_EQ(test::Peak(std::span(left).subspan(size_t(c.expectSeconds * kRate) + 2)), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Mixer, MixerPitch,
                         testing::Values(PitchCase{48000, 1.0f, 440.0, 1.0}, PitchCase{48000, 2.0f, 880.0, 0.5},
                                         PitchCase{48000, 0.5f, 220.0, 2.0}, PitchCase{24000, 1.0f, 440.0, 1.0},
                                         PitchCase{44100, 1.5f, 660.0, 2.0 / 3.0}));

// --- Group levels ------------------------------------------------------------------------------------

struct LevelCase {
    const char* param;
    float db;
    const char* group;  // where the voice plays
    // The linear factor 10^(db / 20), so -6 dB gives 0.50119 and -20 dB gives 0.1. It stays 1
    // where the parameter belongs to a group the voice does not pass through.
    float expectGain;
};

class MixerLevels : public testing::TestWithParam<LevelCase> {};

TEST_P(MixerLevels, DecibelParametersScaleTheirGroupOnly) {
    const LevelCase& c = GetParam();
    Mixer mixer(kRate);
    // Set before anything is rendered, so the level must hold from the start. A change during play
    // glides over a block instead and would spoil the comparison.
    ASSERT_TRUE(mixer.SetFloat(c.param, c.db));
    float back = 1234;
    ASSERT_TRUE(mixer.GetFloat(c.param, &back));
    EXPECT_EQ(back, c.db);

    auto voice = mixer.CreateSource(mixer.FindGroup(c.group));
    // 0.2 s is 9600 frames, twice what is rendered, so the voice cannot end during the check.
    AudioClipPtr clip = test::SineClip(440.0f, 0.2, kRate, 0.5f);
    voice->SetClip(clip);
    voice->Play();
    const std::vector<float> out = RenderFrames(mixer, 4800);
    // At pitch 1 the voice reproduces its samples exactly, so the gain shows sample by sample.
    for (int i = 0; i < 4800; i += 97) {
        // Frame 0 of the sine is zero and the next frame checked, 97, lies past the 96 ramp
        // frames, so a start ramp cannot show up here.
        ASSERT_NEAR(out[size_t(2 * i)], clip->samples()[size_t(i)] * c.expectGain, 1e-5f) << "frame " << i;
        // A mono clip reaches both sides equally.
        ASSERT_EQ(out[size_t(2 * i)], out[size_t(2 * i + 1)]);
    }
}

// The -80 dB case asks for real silence: a plain conversion would give 0.0001, leaving up to
// 0.00005 of the half-scale sine, which is more than the 1e-5 tolerance. The cases that name one
// group and play in another check that levels do not leak, and the last one that the master level
// reaches a child group.
INSTANTIATE_TEST_SUITE_P(
    Mixer, MixerLevels,
    testing::Values(LevelCase{"SFXVolume", 0.0f, "SFX", 1.0f}, LevelCase{"SFXVolume", -6.0f, "SFX", 0.50119f},
                    LevelCase{"SFXVolume", -20.0f, "SFX", 0.1f}, LevelCase{"SFXVolume", -80.0f, "SFX", 0.0f},
                    LevelCase{"SFXVolume", -144.0f, "SFX", 0.0f}, LevelCase{"MusicVolume", -6.0f, "Music", 0.50119f},
                    LevelCase{"MusicVolume", -144.0f, "SFX", 1.0f}, LevelCase{"SFXVolume", -144.0f, "Music", 1.0f},
                    LevelCase{"MasterVolume", -6.0f, "Music", 0.50119f}));

TEST(Mixer, GroupsRouteThroughMasterAndGainsMultiply) {
    Mixer mixer(kRate);
    EXPECT_EQ(mixer.sfx()->parent(), mixer.master());
    EXPECT_EQ(mixer.music()->parent(), mixer.master());
    EXPECT_EQ(mixer.sfx()->mixer(), &mixer);
    mixer.SetFloat("SFXVolume", -6.0f);
    mixer.SetFloat("MasterVolume", -6.0f);
    auto voice = mixer.CreateSource(mixer.sfx());
    voice->SetClip(test::SineClip(440.0f, 0.1, kRate, 0.5f));
    voice->Play();
    // Two cuts of 6 dB multiply: 0.5 * 0.50119 * 0.50119 is about 0.1256. The 2400 frames hold 22
    // periods of the sine, enough to meet its peak.
    EXPECT_NEAR(test::Peak(RenderFrames(mixer, 2400)), 0.5f * 0.50119f * 0.50119f, 1e-3f);
}

TEST(Mixer, LevelChangeWhilePlayingGlidesOverOneBlock) {
    Mixer mixer(kRate);
    auto voice = mixer.CreateSource(mixer.sfx());
    // A constant signal, so every change in the output is a change of gain.
    voice->SetClip(AudioClip::Create("dc", kRate, 1, std::vector<float>(kRate, 0.5f)));
    voice->Play();
    // Lets the 96 ramp frames pass, so that the next block shows the level change alone.
    RenderFrames(mixer, 256, 256);
    mixer.SetFloat("SFXVolume", -144.0f);
    // Frames and block size are both 256, which makes this a single Render call and so the whole
    // glide.
    const std::vector<float> glide = RenderFrames(mixer, 256, 256);
    EXPECT_NEAR(glide[0], 0.5f, 0.01f);  // no click: starts where it was...
    EXPECT_LT(glide[2 * 255], 0.01f);    // ...and arrives at silence by the block's end
    // Compares neighbouring left samples: the glide may hold or fall but never rise.
    for (int i = 1; i < 256; ++i) ASSERT_LE(glide[size_t(2 * i)], glide[size_t(2 * i - 2)]);
    EXPECT_EQ(test::Peak(RenderFrames(mixer, 256, 256)), 0.0f);
    EXPECT_TRUE(voice->IsPlaying());  // muted voices keep time
}

TEST(Mixer, UnknownParametersAndGroupsAreRefusedWithAWarning) {
    Mixer mixer(kRate);
    // The entries are read by index below, so older ones must go first.
    Log::ClearHistory();
    EXPECT_FALSE(mixer.SetFloat("SfxVolume", -6.0f));
    float db = 7;
    EXPECT_FALSE(mixer.GetFloat("Nope", &db));
    // A refused GetFloat leaves the caller's variable as it was.
    EXPECT_EQ(db, 7);
    EXPECT_EQ(mixer.FindGroup("Voices"), nullptr);
    ASSERT_GE(Log::History().size(), 2u);
    EXPECT_NE(Log::History()[0].text.find("\"SfxVolume\""), std::string::npos);
    // The second entry comes from FindGroup, which means the failed GetFloat between the two
    // logged nothing. A warning added there would shift this index.
    EXPECT_NE(Log::History()[1].text.find("\"Voices\""), std::string::npos);
    // Out-of-range values are kept to the usable range.
    mixer.SetFloat("MusicVolume", -1000.0f);
    mixer.GetFloat("MusicVolume", &db);
    EXPECT_EQ(db, -144.0f);
}

// --- Voices ------------------------------------------------------------------------------------------

// A 100 ms clip whose samples count up, so a sample's value tells where in the clip the voice is. It stays
// below the limiter's ceiling, so what comes out is the clip itself.
AudioClipPtr CountingClip() {
    std::vector<float> s(4800);
    // Runs from 0.1 to just under 0.85 in steps of 0.00015625. Starting above zero keeps the first
    // sample distinct from silence.
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.1f + 0.75f * float(i) / 4800.0f;
    return AudioClip::Create("count", kRate, 1, std::move(s));
}

TEST(Mixer, OneShotStopsAtItsEndAndLoopWrapsAround) {
    Mixer mixer(kRate);
    auto once = mixer.CreateSource();
    auto looped = mixer.CreateSource();
    AudioClipPtr clip = CountingClip();
    once->SetClip(clip);
    looped->SetClip(clip);
    looped->SetLoop(true);

    once->Play();
    // Twice the clip's length: the first half must be the clip and the second half silence.
    std::vector<float> out = RenderFrames(mixer, 9600);
    EXPECT_FALSE(once->IsPlaying());
    // Reaching the end also rewinds the voice.
    EXPECT_EQ(once->time(), 0.0);
    EXPECT_FLOAT_EQ(out[2 * 4799], clip->samples()[4799]);
    EXPECT_EQ(test::Peak(std::span(out).subspan(2 * 4800)), 0.0f);

    looped->Play();
    // Two full passes of 4800 frames and 1200 more, which leaves the voice 1200 / 48000 = 0.025 s
    // into the third. The one-shot has ended, so the loop is heard alone.
    out = RenderFrames(mixer, 9600 + 1200);
    EXPECT_TRUE(looped->IsPlaying());
    EXPECT_NEAR(looped->time(), 0.025, 1e-9);
    EXPECT_FLOAT_EQ(out[2 * (4800 + 10)], clip->samples()[10]);
    EXPECT_FLOAT_EQ(out[2 * (9600 + 10)], clip->samples()[10]);
}

TEST(Mixer, PauseHoldsThePlaceAndUnPauseContinuesFromIt) {
    Mixer mixer(kRate);
    auto voice = mixer.CreateSource();
    AudioClipPtr clip = CountingClip();
    voice->SetClip(clip);
    voice->UnPause();  // not paused: nothing happens
    EXPECT_FALSE(voice->IsPlaying());

    voice->Play();
    RenderFrames(mixer, 1000);
    voice->Pause();
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_TRUE(voice->IsPaused());
    const std::vector<float> held = RenderFrames(mixer, 2000);
    EXPECT_EQ(test::Peak(std::span(held).subspan(2 * kRamp)), 0.0f);  // after the fade-out
    mixer.AdvanceClock(0.5);  // game time passing does not move a paused voice either
    // The place is fixed at the moment of Pause: the frames heard during the fade-out do not count
    // towards it.
    EXPECT_NEAR(voice->time(), 1000.0 / kRate, 1e-9);

    voice->UnPause();
    EXPECT_TRUE(voice->IsPlaying());
    const std::vector<float> out = RenderFrames(mixer, kRamp + 1);
    // The clip goes on from sample 1000 during the fade-in, so output frame 96 carries sample 1096
    // at full gain.
    EXPECT_FLOAT_EQ(out[2 * kRamp], clip->samples()[1000 + kRamp]);  // once faded in
}

TEST(Mixer, PlayRestartsFromTheStartAndStopRewinds) {
    Mixer mixer(kRate);
    auto voice = mixer.CreateSource();
    AudioClipPtr clip = CountingClip();
    voice->SetClip(clip);
    voice->Play();
    RenderFrames(mixer, 2000);
    voice->Play();
    EXPECT_EQ(voice->time(), 0.0);
    EXPECT_FLOAT_EQ(RenderFrames(mixer, kRamp + 1)[2 * kRamp], clip->samples()[kRamp]);

    voice->Pause();
    voice->Play();  // Play also ends a pause, from the start
    EXPECT_TRUE(voice->IsPlaying());
    voice->Stop();
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_FALSE(voice->IsPaused());
    EXPECT_EQ(voice->time(), 0.0);
}

TEST(Mixer, ChangingTheClipStopsTheVoice) {
    Mixer mixer(kRate);
    auto voice = mixer.CreateSource();
    // Equal samples in two separate objects, so only identity can tell them apart.
    AudioClipPtr a = CountingClip(), b = CountingClip();
    voice->SetClip(a);
    voice->Play();
    // Setting the clip that is already there is no change and must not interrupt it.
    voice->SetClip(a);
    EXPECT_TRUE(voice->IsPlaying());
    voice->SetClip(b);
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_EQ(voice->clip(), b);
    EXPECT_NE(voice->clip(), a);  // clips compare by identity, not content
}

TEST(Mixer, SetTimeSeeksWithinTheClip) {
    Mixer mixer(kRate);
    auto voice = mixer.CreateSource();
    AudioClipPtr clip = CountingClip();
    voice->SetClip(clip);
    voice->Play();
    voice->SetTime(0.05);
    // 0.05 s is frame 2400, and the ramp frames are skipped as after a restart.
    EXPECT_FLOAT_EQ(RenderFrames(mixer, kRamp + 1)[2 * kRamp], clip->samples()[2400 + kRamp]);
    // A seek past the 0.1 s clip lands strictly before its end, not on it.
    voice->SetTime(99.0);
    EXPECT_LT(voice->time(), clip->length());
}

TEST(Mixer, DroppedVoicesLeaveTheMix) {
    Mixer mixer(kRate);
    auto voice = mixer.CreateSource();
    voice->SetClip(CountingClip());
    voice->SetLoop(true);
    voice->Play();
    EXPECT_EQ(mixer.PlayingVoiceCount(), 1);
    // The mixer does not keep voices alive: this pointer was the last owner. The loop makes sure
    // that the voice did not simply run out.
    voice.reset();
    EXPECT_EQ(mixer.PlayingVoiceCount(), 0);
    EXPECT_EQ(test::Peak(RenderFrames(mixer, 512)), 0.0f);
}

TEST(Mixer, VoiceMayOutliveItsMixer) {
    auto mixer = std::make_unique<Mixer>(kRate);
    auto voice = mixer->CreateSource(mixer->music());
    MixerGroup* group = voice->output();
    mixer.reset();
    // The raw pointer is used after the mixer is destroyed, so a group has to stay valid while a
    // voice still plays into it, with mixer() then returning null.
    EXPECT_EQ(group->mixer(), nullptr);
    voice->SetClip(CountingClip());
    voice->Play();
    EXPECT_TRUE(voice->IsPlaying());
}

TEST(Mixer, OutputOfAnotherMixerFallsBackToMaster) {
    Mixer a(kRate), b(kRate);
    auto voice = a.CreateSource(b.sfx());
    EXPECT_EQ(voice->output(), a.master());
    voice->SetOutput(a.music());
    EXPECT_EQ(voice->output(), a.music());
}

TEST(Mixer, VolumeAndPitchStayInRange) {
    Mixer mixer(kRate);
    auto voice = mixer.CreateSource();
    voice->SetVolume(3.0f);
    EXPECT_EQ(voice->volume(), 1.0f);
    voice->SetVolume(-1.0f);
    EXPECT_EQ(voice->volume(), 0.0f);
    voice->SetPitch(-2.0f);
    EXPECT_EQ(voice->pitch(), 0.0f);
    // NaN fails every comparison and can slip through a plain clamp. It falls back to the normal
    // pitch, 1, while a negative pitch becomes 0.
    voice->SetPitch(std::nanf(""));
    EXPECT_EQ(voice->pitch(), 1.0f);
}

// --- Limiter -----------------------------------------------------------------------------------------

TEST(Mixer, SixteenFullScaleVoicesNeverLeaveTheUnitRange) {
    Mixer mixer(kRate);
    // Holds the voices for the whole render, since a voice nobody owns leaves the mix.
    std::vector<std::shared_ptr<AudioSource>> voices;
    for (int i = 0; i < 16; ++i) {
        // Half play the same tone in phase (the worst case: the peaks add up), half at other pitches.
        auto v = mixer.CreateSource(mixer.sfx());
        v->SetClip(test::SineClip(220.0f, 1.0, kRate, 1.0f));
        // The second half runs from 1.13 to 2.04, so its peaks drift against the eight voices in
        // phase, which alone add up to 8.
        v->SetPitch(i < 8 ? 1.0f : 1.0f + 0.13f * float(i - 7));
        v->Play();
        voices.push_back(v);
    }
    const std::vector<float> out = RenderFrames(mixer, kRate / 2);
    // Below the rail, not pinned to it: a mix that merely clamps at 1 would be clipping.
    EXPECT_LT(test::Peak(out), 0.999f);
    EXPECT_GT(test::Peak(out), 0.8f);  // limited, not muted
}

TEST(Mixer, LimiterLeavesQuietMixesUntouched) {
    Mixer mixer(kRate);
    AudioClipPtr clip = test::SineClip(330.0f, 0.5, kRate, 0.4f);
    std::vector<std::shared_ptr<AudioSource>> voices;
    for (int i = 0; i < 2; ++i) {
        voices.push_back(mixer.CreateSource());
        voices.back()->SetClip(clip);
        voices.back()->Play();
    }
    const std::vector<float> out = RenderFrames(mixer, 12000);
    // Two sines of 0.4 peak at 0.8. Frame i must be exactly twice sample i, so at this level the
    // limiter may neither scale nor delay the mix.
    for (int i = kRamp; i < 12000; i += 13) ASSERT_FLOAT_EQ(out[size_t(2 * i)], 2.0f * clip->samples()[size_t(i)]);
}

// --- Clock -------------------------------------------------------------------------------------------

TEST(Mixer, ClockCountsRenderedFrames) {
    Mixer mixer(kRate);
    EXPECT_EQ(mixer.Time(), 0.0);
    RenderFrames(mixer, 4800);
    EXPECT_DOUBLE_EQ(mixer.Time(), 0.1);
}

TEST(Mixer, HeadlessClockFollowsGameTimeAndMovesVoices) {
    Mixer mixer(kRate);
    auto voice = mixer.CreateSource();
    voice->SetClip(test::SineClip(440.0f, 0.5, kRate));
    voice->SetPitch(2.0f);
    voice->Play();
    for (int frame = 0; frame < 12; ++frame) mixer.AdvanceClock(1.0 / 60.0);
    EXPECT_NEAR(mixer.Time(), 0.2, 1e-9);
    // 0.2 s of game time at pitch 2 covers 0.4 s of the clip.
    EXPECT_NEAR(voice->time(), 0.4, 1e-4);
    EXPECT_TRUE(voice->IsPlaying());
    mixer.AdvanceClock(0.06);
    EXPECT_FALSE(voice->IsPlaying());  // 0.26 s at double speed covers the 0.5 s clip

    // A loop wraps around on game time as it does on the device.
    voice->SetLoop(true);
    voice->Play();
    mixer.AdvanceClock(0.3);
    EXPECT_TRUE(voice->IsPlaying());
    // 0.3 s at double speed is 0.6 s, which wraps past the 0.5 s clip to 0.1.
    EXPECT_NEAR(voice->time(), 0.1, 1e-4);

    // Many tiny steps add up exactly: the part of a frame left over is carried, not dropped.
    for (int i = 0; i < 1000; ++i) mixer.AdvanceClock(1e-5);
    // 0.2 + 0.06 + 0.3 + 1000 * 0.00001 = 0.57. Each tiny step is only 0.48 of a frame, so
    // rounding every step down would add nothing at all.
    EXPECT_NEAR(mixer.Time(), 0.57, 1e-9);
}

TEST(Mixer, DeviceDrivenClockIgnoresGameTime) {
    Mixer mixer(kRate);
    mixer.SetDeviceDriven(true);
    mixer.AdvanceClock(1.0);
    EXPECT_EQ(mixer.Time(), 0.0);
    RenderFrames(mixer, 480);
    EXPECT_DOUBLE_EQ(mixer.Time(), 0.01);
    // Handing the clock back keeps the time reached: the 0.01 s rendered above plus 0.01 s of game
    // time gives 0.02, and the ignored second never appears.
    mixer.SetDeviceDriven(false);
    mixer.AdvanceClock(0.01);
    EXPECT_DOUBLE_EQ(mixer.Time(), 0.02);
}

}  // namespace
}  // namespace pel
