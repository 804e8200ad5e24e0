// The game goes silent while its window is not focused, if the setting asks for it, and comes back at the
// levels the player chose.
#include <gtest/gtest.h>

#include "audio/volume_focus_mute.h"
#include "core/application.h"
#include "core/audio/audio_source.h"
#include "core/audio/audio_test_util.h"
#include "core/audio/mixer.h"
#include "progress/settings.h"
#include "support/test_world.h"

namespace pel {
namespace {

struct FocusCase {
    const char* name;
    int setting;  // -1: not in the settings file (default)
    bool expectMuted;
};

class MixerFocusMute : public testing::TestWithParam<FocusCase> {
protected:
    void TearDown() override {
        Application::isFocused = true;
        Mixer::Main().SetFloat("MasterVolume", 0.0f);
        Mixer::Main().SetFloat("SFXVolume", 0.0f);
    }
};

// Loudness of a steady tone on the effects group, after the level has settled.
float Loudness() {
    auto voice = Mixer::Main().CreateSource(Mixer::Main().sfx());
    voice->SetClip(test::SineClip(440.0f, 0.2, Mixer::Main().sampleRate(), 0.5f));
    voice->Play();
    const std::vector<float> out = test::RenderFrames(Mixer::Main(), 4800);
    return test::Peak(std::span(out).subspan(2 * 2400));
}

TEST_P(MixerFocusMute, LosingTheFocusMutesOnlyWhenTheSettingSaysSo) {
    test::TestWorld world;
    if (GetParam().setting >= 0) Settings::SetInt("MuteWhenUnfocused", GetParam().setting);
    world.WriteAsset("scenes/boot.scene", "object \"Focus Mute\"\n  component FocusMute\n");
    ASSERT_NE(world.engine().LoadSceneNow("scenes/boot"), nullptr);
    Mixer::Main().SetFloat("SFXVolume", -6.0f);  // the player's own choice
    world.Step(2);
    const float focused = Loudness();
    ASSERT_GT(focused, 0.2f);

    Application::isFocused = false;
    world.Step(1);
    auto* mute = world.engine().FindObjectOfType<FocusMute>();
    ASSERT_NE(mute, nullptr);
    EXPECT_EQ(mute->isMuted(), GetParam().expectMuted);
    if (GetParam().expectMuted) EXPECT_EQ(Loudness(), 0.0f);
    else EXPECT_NEAR(Loudness(), focused, 1e-4f);

    Application::isFocused = true;
    world.Step(1);
    EXPECT_NEAR(Loudness(), focused, 1e-4f) << "back at the chosen level";
    float sfx = 0;
    Mixer::Main().GetFloat("SFXVolume", &sfx);
    EXPECT_EQ(sfx, -6.0f) << "the effects volume was never touched";
}

INSTANTIATE_TEST_SUITE_P(Mixer, MixerFocusMute,
                         testing::Values(FocusCase{"by_default", -1, true}, FocusCase{"setting_on", 1, true},
                                         FocusCase{"setting_off", 0, false}),
                         [](const testing::TestParamInfo<FocusCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace pel
