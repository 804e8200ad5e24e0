// The SDL output device, run on SDL's dummy driver (no sound card needed) and on a driver that does not exist.
#include "sdl/sdl_audio_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/audio/audio_source.h"
#include "core/audio/mixer.h"
#include "core/log.h"
#include "audio_test_util.h"

namespace pel {
namespace {

class SdlAudio : public testing::Test {
protected:
    void TearDown() override { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }
};

TEST_F(SdlAudio, DeviceRendersTheMixAndDrivesTheClock) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    Mixer mixer;
    auto voice = mixer.CreateSource(mixer.sfx());
    voice->SetClip(test::SineClip(440.0f, 0.05, 48000));
    voice->Play();

    SdlAudioDevice device(mixer);
    ASSERT_TRUE(device.Open());
    EXPECT_TRUE(device.IsOpen());
    EXPECT_TRUE(mixer.IsDeviceDriven());
    EXPECT_EQ(device.sampleRate(), 48000);

    // The callback runs on SDL's thread; meanwhile the game thread keeps changing the voice.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixer.Time() < 0.1 && std::chrono::steady_clock::now() < deadline) {
        voice->SetPitch(voice->pitch() == 1.0f ? 1.5f : 1.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GE(mixer.Time(), 0.1);
    EXPECT_FALSE(voice->IsPlaying());  // the 50 ms one-shot was played out by the device

    device.Close();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(mixer.IsDeviceDriven());
    const double stopped = mixer.Time();
    mixer.AdvanceClock(0.5);  // back on game time
    EXPECT_NEAR(mixer.Time(), stopped + 0.5, 1e-9);
}

TEST_F(SdlAudio, NoDeviceWarnsAndRunsSilentOnGameTime) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "no_such_driver");
    Mixer mixer;
    Log::ClearHistory();
    SdlAudioDevice device(mixer);
    EXPECT_FALSE(device.Open());
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(mixer.IsDeviceDriven());
    ASSERT_FALSE(Log::History().empty());
    EXPECT_EQ(Log::History().back().type, LogType::Warning);
    EXPECT_NE(Log::History().back().text.find("runs silent"), std::string::npos);
    mixer.AdvanceClock(0.25);
    EXPECT_DOUBLE_EQ(mixer.Time(), 0.25);
}

}  // namespace
}  // namespace pel
