// The volume sliders change the measured loudness of their group by the decibels their step names:
// 20·log10(step / max), silence at or below 1 % of the range.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/sound_volume_manager.h"
#include "core/audio/audio_source.h"
#include "core/audio/audio_test_util.h"
#include "core/audio/mixer.h"

namespace pel {
namespace {

struct VolumeCase {
    const char* group;
    const char* parameter;
    float step;       // of 10
    double expectDb;  // loudness against full volume; -inf for silence
};

class MixerVolume : public testing::TestWithParam<VolumeCase> {};

double RmsDb(Mixer& mixer, MixerGroup* group) {
    auto voice = mixer.CreateSource(group);
    voice->SetClip(test::SineClip(330.0f, 0.5, mixer.sampleRate(), 0.5f));
    voice->Play();
    const std::vector<float> out = test::RenderFrames(mixer, 12000);
    const double rms = test::Rms(std::span(out).subspan(2 * 2400));  // after the level has settled
    return rms > 0 ? 20.0 * std::log10(rms) : -INFINITY;
}

TEST_P(MixerVolume, TheSliderStepSetsTheGroupsLoudnessInDecibels) {
    const VolumeCase& c = GetParam();
    Mixer mixer(48000);
    MixerGroup* group = mixer.FindGroup(c.group);
    SoundVolumeManager volumes;
    volumes.volumeSliderMax = 10;
    volumes.SetVolume(group, c.parameter, 10, false);
    const double full = RmsDb(mixer, group);
    volumes.SetVolume(group, c.parameter, c.step, false);
    const double heard = RmsDb(mixer, group);
    if (std::isinf(c.expectDb)) EXPECT_TRUE(std::isinf(heard)) << "silent, not " << heard << " dB";
    else EXPECT_NEAR(heard - full, c.expectDb, 0.05) << c.parameter << " at step " << c.step;
}

INSTANTIATE_TEST_SUITE_P(
    Mixer, MixerVolume,
    testing::Values(VolumeCase{"SFX", "SFXVolume", 10, 0.0}, VolumeCase{"SFX", "SFXVolume", 6, -4.437},
                    VolumeCase{"Music", "MusicVolume", 4, -7.959}, VolumeCase{"Music", "MusicVolume", 1, -20.0},
                    VolumeCase{"SFX", "SFXVolume", 0.1f, -INFINITY}, VolumeCase{"Music", "MusicVolume", 0, -INFINITY}));

}  // namespace
}  // namespace pel
