// Starting, stopping, restarting, pausing or dropping a voice in the middle of a loud sound must not click:
// the largest sample-to-sample step in the output at that moment stays within the clip's own largest step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/audio/audio_source.h"
#include "core/audio/audio_test_util.h"
#include "core/audio/mixer.h"

namespace pel {
namespace {

constexpr int kRate = 48000;
constexpr float kAmplitude = 0.8f;
constexpr float kHz = 1000.0f;  // a peak every 48 frames, the first at frame 12

float LargestStep(std::span<const float> s) {
    float step = 0;
    for (size_t i = 1; i < s.size(); ++i) step = std::fmax(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

struct ClickCase {
    const char* name;
    // Runs once the voice has played `kLead` frames and stands on a peak of the sine.
    std::function<void(AudioSource& voice, AudioClipPtr other)> cut;
};

constexpr int kLead = 12 + 48 * 20;

class MixerClicks : public testing::TestWithParam<ClickCase> {};

TEST_P(MixerClicks, StepAtTheCutStaysWithinTheClipsOwnLargestStep) {
    Mixer mixer(kRate);
    AudioClipPtr clip = test::SineClip(kHz, 2.0, kRate, kAmplitude);
    AudioClipPtr other = test::SineClip(kHz * 1.5f, 2.0, kRate, kAmplitude, "other");
    const float own = std::fmax(LargestStep(clip->samples()), LargestStep(other->samples()));

    auto voice = mixer.CreateSource(mixer.sfx());
    voice->SetClip(clip);
    voice->Play();
    std::vector<float> out = test::RenderFrames(mixer, kLead, 64);
    ASSERT_GT(std::fabs(out[2 * (kLead - 1)]), 0.95f * kAmplitude) << "the cut should come at a loud sample";
    GetParam().cut(*voice, other);
    const std::vector<float> after = test::RenderFrames(mixer, 2000, 64);
    out.insert(out.end(), after.begin(), after.end());

    const std::vector<float> left = test::Channel(out, 2, 0);
    EXPECT_LE(LargestStep(left), own * 1.1f) << GetParam().name << ": the clip's own largest step is " << own;
}

INSTANTIATE_TEST_SUITE_P(
    Mixer, MixerClicks,
    testing::Values(ClickCase{"stop", [](AudioSource& v, AudioClipPtr) { v.Stop(); }},
                    ClickCase{"restart", [](AudioSource& v, AudioClipPtr) {
                                  v.Play();
                                  v.SetTime(12.0 / kRate);  // and begin again on a peak
                              }},
                    ClickCase{"pause", [](AudioSource& v, AudioClipPtr) { v.Pause(); }},
                    ClickCase{"pause and resume", [](AudioSource& v, AudioClipPtr) {
                                  v.Pause();
                                  v.UnPause();
                              }},
                    ClickCase{"another clip", [](AudioSource& v, AudioClipPtr other) {
                                  v.SetClip(other);
                                  v.Play();
                                  v.SetTime(8.0 / kRate);  // a peak of the faster tone
                              }},
                    ClickCase{"seek", [](AudioSource& v, AudioClipPtr) { v.SetTime(0.5 + 36.0 / kRate); }},
                    ClickCase{"volume cut", [](AudioSource& v, AudioClipPtr) { v.SetVolume(0.0f); }}),
    [](const testing::TestParamInfo<ClickCase>& i) {
        std::string n = i.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST(MixerClicks, StartOnALoudSampleFadesIn) {
    Mixer mixer(kRate);
    AudioClipPtr clip = test::SineClip(kHz, 1.0, kRate, kAmplitude);
    const float own = LargestStep(clip->samples());
    auto voice = mixer.CreateSource(mixer.sfx());
    voice->SetClip(clip);
    voice->Play();
    voice->SetTime(12.0 / kRate);  // straight onto the peak
    std::vector<float> out(2, 0.0f);  // the silence before
    const std::vector<float> heard = test::RenderFrames(mixer, 4800);
    out.insert(out.end(), heard.begin(), heard.end());
    EXPECT_LE(LargestStep(test::Channel(out, 2, 0)), own * 1.1f);
    EXPECT_GT(test::Peak(heard), 0.95f * kAmplitude);  // and then plays at full level
}

TEST(MixerClicks, DroppingASoundingVoiceFadesItOut) {
    Mixer mixer(kRate);
    AudioClipPtr clip = test::SineClip(kHz, 1.0, kRate, kAmplitude);
    const float own = LargestStep(clip->samples());
    auto voice = mixer.CreateSource(mixer.sfx());
    voice->SetClip(clip);
    voice->Play();
    std::vector<float> out = test::RenderFrames(mixer, kLead, 64);
    voice.reset();
    const std::vector<float> after = test::RenderFrames(mixer, 512, 64);
    out.insert(out.end(), after.begin(), after.end());
    EXPECT_LE(LargestStep(test::Channel(out, 2, 0)), own * 1.1f);
    EXPECT_EQ(test::Peak(std::span(after).subspan(2 * 200)), 0.0f) << "the tail is short";
}

}  // namespace
}  // namespace pel
