// With every effect voice and the music at full volume the output peaks at -1 dBFS or below, and loud
// sums are turned down, never wrapped around.
#include <gtest/gtest.h>

#include <cmath>

#include "core/audio/audio_source.h"
#include "core/audio/audio_test_util.h"
#include "core/audio/mixer.h"

namespace pel {
namespace {

constexpr int kRate = 48000;
const float kMinusOneDbfs = std::pow(10.0f, -1.0f / 20.0f);

// A full-scale square wave: the loudest clip a voice can hold.
AudioClipPtr SquareClip(float hz, double seconds) {
    std::vector<float> s(size_t(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = std::fmod(double(i) * hz / kRate, 1.0) < 0.5 ? 1.0f : -1.0f;
    return AudioClip::Create("square", kRate, 1, std::move(s));
}

struct PeakCase {
    const char* name;
    float groupDb;  // on SFXVolume, MusicVolume and MasterVolume
};

class MixerPeak : public testing::TestWithParam<PeakCase> {};

TEST_P(MixerPeak, EightVoicesAndTheMusicAtFullStayAtOrBelowMinusOneDbfs) {
    Mixer mixer(kRate);
    for (const char* p : {"SFXVolume", "MusicVolume", "MasterVolume"}) mixer.SetFloat(p, GetParam().groupDb);
    std::vector<std::shared_ptr<AudioSource>> voices;
    AudioClipPtr square = SquareClip(110.0f, 2.0);
    for (int i = 0; i < 8; ++i) {
        auto v = mixer.CreateSource(mixer.sfx());
        v->SetClip(square);  // all in phase: the peaks add up
        v->SetPitch(i < 4 ? 1.0f : 1.0f + 0.25f * float(i - 3));
        v->Play();
        voices.push_back(v);
    }
    auto music = mixer.CreateSource(mixer.music());
    music->SetClip(test::SineClip(55.0f, 2.0, kRate, 1.0f));
    music->Play();

    const std::vector<float> out = test::RenderFrames(mixer, kRate);
    EXPECT_LE(test::Peak(out), kMinusOneDbfs);
    EXPECT_GT(test::Peak(out), 0.8f) << "turned down, not muted";
    // The sum of in-phase squares is positive in the first half period: it must stay positive, as a
    // wrapped or folded sample would not.
    for (int i = 2; i < 200; ++i) ASSERT_GT(out[size_t(2 * i)], 0.0f) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Mixer, MixerPeak,
                         testing::Values(PeakCase{"full", 0.0f}, PeakCase{"boosted", 20.0f}),
                         [](const testing::TestParamInfo<PeakCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace pel
