// --audio-out: a headless run writes its sound to a WAV that is as long as the game time it ran, holds the
// music, never exceeds -1 dBFS, and is the same file for the same arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "core/audio/audio_test_util.h"
#include "core/audio/wav.h"
#include "support/binary_runner.h"
#include "support/temp_dir.h"

namespace pel {
namespace {

std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

test::BinaryRun RunHeadless(const test::TempDir& dir, const std::string& wav, const std::string& frames,
                            const std::string& dt, const std::string& seed) {
    return test::RunBinary({"--headless", "--frames", frames, "--dt", dt, "--seed", seed,
                            "--data-dir", (dir / ("data-" + wav)).string(), "--audio-out", (dir / wav).string()},
                           dir.path());
}

TEST(MixerAudioOut, ARunIsRecordedAsLongAsItsGameTimeWithTheMusicInIt) {
    test::TempDir dir("pellimor-audio-out");
    // 150 frames of 1/60 s: 2.5 s, exactly 120000 frames at 48 kHz.
    const test::BinaryRun run = RunHeadless(dir, "a.wav", "150", "0.0166666667", "7");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string error;
    AudioClipPtr clip = DecodeWav(ReadBytes(dir / "a.wav"), "a", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate(), 48000);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frames(), 120000);
    const float peak = test::Peak(clip->samples());
    EXPECT_GT(peak, 0.01f) << "the opening song is heard";
    EXPECT_LE(peak, std::pow(10.0f, -1.0f / 20.0f));
    // The music starts at once: the first half second is not silent.
    EXPECT_GT(test::Rms(std::span(clip->samples()).subspan(48000, 48000)), 1e-3);
}

TEST(MixerAudioOut, TheSameArgumentsGiveTheSameFile) {
    test::TempDir dir("pellimor-audio-out");
    ASSERT_EQ(RunHeadless(dir, "a.wav", "90", "0.02", "3").exitCode, 0);
    ASSERT_EQ(RunHeadless(dir, "b.wav", "90", "0.02", "3").exitCode, 0);
    const std::vector<uint8_t> a = ReadBytes(dir / "a.wav"), b = ReadBytes(dir / "b.wav");
    ASSERT_EQ(a.size(), size_t(58 + 90 * 960 * 8)) << "header and 1.8 s of stereo floats";
    EXPECT_TRUE(a == b);
}

TEST(MixerAudioOut, AnAudioFileWithNowhereToGoIsRefusedBeforeTheRun) {
    test::TempDir dir("pellimor-audio-out");
    const test::BinaryRun run = test::RunBinary(
        {"--headless", "--audio-out", (dir / "missing/folder/a.wav").string()}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot write the audio"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace pel
