#include "core/audio/vorbis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "audio_test_util.h"

namespace pel {
namespace {

// data/tones_440_660.ogg was encoded here from a generated tone pair: 0.5 s at 44.1 kHz, a 440 Hz sine on
// the left and a 660 Hz sine on the right, both at half scale.
std::vector<uint8_t> Fixture() {
    const auto path = std::filesystem::path(__FILE__).parent_path() / "data" / "tones_440_660.ogg";
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Vorbis, DecodesRateChannelsLengthAndPitchOfEachSide) {
    const std::vector<uint8_t> bytes = Fixture();
    ASSERT_GT(bytes.size(), 1000u) << "fixture missing";
    std::string error;
    AudioClipPtr clip = DecodeVorbis(bytes, "tones", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "tones");
    EXPECT_EQ(clip->sampleRate(), 44100);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NEAR(clip->length(), 0.5, 0.001);
    const std::vector<float> left = test::Channel(clip->samples(), 2, 0);
    const std::vector<float> right = test::Channel(clip->samples(), 2, 1);
    EXPECT_NEAR(test::ZeroCrossingHz(left, 44100), 440.0, 1.0);
    EXPECT_NEAR(test::ZeroCrossingHz(right, 44100), 660.0, 1.0);
    EXPECT_NEAR(test::Peak(left), 0.5f, 0.05f);
}

TEST(Vorbis, GarbageAndEmptyInputFailCleanly) {
    std::vector<uint8_t> garbage(3000);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 7919 % 251);
    std::vector<uint8_t> fakeHeader = garbage;
    std::memcpy(fakeHeader.data(), "OggS", 4);  // a page marker with nothing valid behind it

    for (const auto& bytes : {std::vector<uint8_t>{}, garbage, fakeHeader}) {
        std::string error;
        EXPECT_FALSE(DecodeVorbis(bytes, "junk", &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(Vorbis, TruncatedFileEitherFailsOrKeepsWhatDecoded) {
    const std::vector<uint8_t> bytes = Fixture();
    ASSERT_GT(bytes.size(), 1000u);
    // Cuts inside the headers must fail; cuts in the audio may keep a shorter clip. Neither may crash.
    for (size_t cut : {size_t(10), size_t(60), size_t(200), bytes.size() / 2, bytes.size() - 100}) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
        std::string error;
        AudioClipPtr clip = DecodeVorbis(part, "cut", &error);
        if (clip) {
            EXPECT_LE(clip->length(), 0.5 + 1e-6) << cut;
            EXPECT_GT(cut, 200u) << "a clip from " << cut << " bytes of headers";
        } else {
            EXPECT_FALSE(error.empty()) << cut;
        }
    }
}

}  // namespace
}  // namespace pel
