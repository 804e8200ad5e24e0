/*
 * Tests WAV decoding against files assembled byte by byte in memory, and encoding by reading its
 * output back. Ramp supplies known samples, WriteWav wraps them in the chosen layout, and the
 * decoded clip is compared with the source within the precision of the format. The failure tests
 * take a good file and patch or cut it at fixed offsets, so they depend on the exact chunk order
 * and sizes that WriteWav produces.
 */
#include "core/audio/wav.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace pel {
namespace {

// The test's own WAV writer, independent of EncodeWav, so a fault shared by both sides cannot hide.
struct WavLayout {
    uint16_t tag;        // 1 PCM, 3 float
    uint16_t bits;
    uint16_t channels;
    bool extensible = false;
};

// Writes the lowest bytes of v in little-endian order, whatever the host's own order: 0x1234 in
// two bytes becomes 34 12. Higher bits are dropped, so a negative number widened to 64 bits leaves
// its two's complement form; -1 in two bytes is FF FF.
void Put(std::vector<uint8_t>& b, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// The samples are converted first because the RIFF header, written before them, needs their total
// size.
std::vector<uint8_t> WriteWav(const WavLayout& layout, int rate, const std::vector<float>& interleaved) {
    std::vector<uint8_t> data;
    for (float s : interleaved) {
        if (layout.tag == 3 && layout.bits == 32) {
            uint32_t u;
            std::memcpy(&u, &s, 4);
            Put(data, u, 4);
        } else if (layout.tag == 3) {
            double d = s;
            uint64_t u;
            std::memcpy(&u, &d, 8);
            Put(data, u, 8);
        } else if (layout.bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, unlike the wider formats: 0.9
            // becomes 114 + 128 = 242 and -0.9 becomes 14.
            data.push_back(uint8_t(std::lrint(s * 127.0f) + 128));
        } else {
            // For 16 bits the scale is 32767, so 1.0 still fits the positive range and 0.9 becomes
            // 29490.
            const double scale = std::ldexp(1.0, layout.bits - 1) - 1.0;
            Put(data, uint64_t(int64_t(std::llrint(double(s) * scale))), layout.bits / 8);
        }
    }
    std::vector<uint8_t> b;
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    const uint32_t fmtSize = layout.extensible ? 40 : 16;
    const uint16_t block = uint16_t(layout.channels * layout.bits / 8);
    tag("RIFF");
    // Counts everything after this field: "WAVE", the format chunk with its 8-byte header, the
    // 12-byte LIST chunk, and the data header with its samples. With a 16-byte format chunk that
    // is 48 plus the data.
    Put(b, 4 + 8 + fmtSize + 8 + 4 + 8 + data.size(), 4);
    tag("WAVE");
    tag("LIST");  // an unrelated chunk first: readers must skip what they do not know
    Put(b, 4, 4);
    tag("INFO");
    tag("fmt ");
    Put(b, fmtSize, 4);
    // An extensible file stores 0xFFFE here and moves the real tag into the sub-format below, so a
    // decoder has to look there to tell PCM from float.
    Put(b, layout.extensible ? 0xFFFE : layout.tag, 2);
    Put(b, layout.channels, 2);
    Put(b, uint32_t(rate), 4);
    Put(b, uint32_t(rate) * block, 4);
    Put(b, block, 2);
    Put(b, layout.bits, 2);
    if (layout.extensible) {
        // The size of the extension that follows: 2 bytes of valid bits, 4 of channel mask and 16
        // of GUID. With this field itself it explains the 40 bytes, 16 + 2 + 22.
        Put(b, 22, 2);
        Put(b, layout.bits, 2);
        Put(b, 0, 4);             // channel mask
        Put(b, layout.tag, 2);      // sub-format GUID starts with the format tag
        for (int i = 0; i < 14; ++i) b.push_back(0);
    }
    tag("data");
    Put(b, data.size(), 4);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// Rises evenly from -0.9 to 0.9, which stays clear of full scale. A length of 1 would divide zero
// by zero; a length of 0 skips the loop and gives an empty vector.
std::vector<float> Ramp(size_t n) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = -0.9f + 1.8f * float(i) / float(n - 1);
    return v;
}

struct FormatCase {
    const char* label;
    WavLayout layout;
    // Largest error allowed per sample. 32-bit float must come back exactly, while 8-bit gets
    // 1/64, about two of its steps.
    float tolerance;
};

class WavFormats : public testing::TestWithParam<FormatCase> {};

// The ramp runs through the interleaved samples, so neighbouring channels hold different values
// and a swap of channels would show.
TEST_P(WavFormats, RoundTripKeepsSamplesRateAndChannels) {
    const FormatCase& c = GetParam();
    const std::vector<float> src = Ramp(size_t(101) * c.layout.channels);  // odd sizes exercise chunk padding
    std::string error;
    AudioClipPtr clip = DecodeWav(WriteWav(c.layout, 22050, src), "ramp", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "ramp");
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->channels(), c.layout.channels);
    EXPECT_EQ(clip->frames(), 101);
    EXPECT_NEAR(clip->length(), 101.0 / 22050.0, 1e-12);
    for (size_t i = 0; i < src.size(); ++i) ASSERT_NEAR(clip->samples()[i], src[i], c.tolerance) << "sample " << i;
}

// The layouts list tag, bits and channels. The labels become part of the test names, so they must
// be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Wav, WavFormats,
    testing::Values(FormatCase{"pcm8", {1, 8, 1}, 1.0f / 64}, FormatCase{"pcm16", {1, 16, 2}, 1.0f / 16000},
                    FormatCase{"pcm24", {1, 24, 1}, 1e-6f}, FormatCase{"pcm32", {1, 32, 2}, 1e-7f},
                    FormatCase{"float32", {3, 32, 1}, 0.0f}, FormatCase{"float64", {3, 64, 2}, 1e-7f},
                    FormatCase{"extensible16", {1, 16, 2, true}, 1.0f / 16000},
                    FormatCase{"extensibleFloat", {3, 32, 1, true}, 0.0f}),
    [](const auto& p) { return std::string(p.param.label); });

// Each side is averaged, not summed: frame 0 gives (0.2 + 0.6) / 2 = 0.4 on the left and (-0.4 -
// 0.8) / 2 = -0.6 on the right.
TEST(Wav, FoldsManyChannelsToStereoBySide) {
    // Four channels: 0 and 2 are left, 1 and 3 right.
    const std::vector<float> src = {0.2f, -0.4f, 0.6f, -0.8f, 0.1f, 0.1f, 0.3f, 0.3f};
    std::string error;
    AudioClipPtr clip = DecodeWav(WriteWav({3, 32, 4}, 48000, src), "quad", &error);
    ASSERT_TRUE(clip) << error;
    ASSERT_EQ(clip->channels(), 2);
    ASSERT_EQ(clip->frames(), 2);
    EXPECT_FLOAT_EQ(clip->At(0, 0), 0.4f);
    EXPECT_FLOAT_EQ(clip->At(0, 1), -0.6f);
    EXPECT_FLOAT_EQ(clip->At(1, 0), 0.2f);
    EXPECT_FLOAT_EQ(clip->At(1, 1), 0.2f);
}

TEST(Wav, EncodeThenDecodeRoundTrips) {
    AudioClipPtr src = AudioClip::Create("x", 44100, 2, Ramp(64));
    ASSERT_TRUE(src);
    for (WavSampleFormat f : {WavSampleFormat::Pcm16, WavSampleFormat::Float32}) {
        AudioClipPtr back = DecodeWav(EncodeWav(*src, f), "x", nullptr);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->sampleRate(), 44100);
        EXPECT_EQ(back->channels(), 2);
        ASSERT_EQ(back->samples().size(), src->samples().size());
        for (size_t i = 0; i < 64; ++i) EXPECT_NEAR(back->samples()[i], src->samples()[i], 1.0f / 16000);
    }
}

// The format chunk's contents start at byte 32, after 12 bytes of RIFF header, 12 of LIST and 8 of
// chunk header. The tag is at 32 and the channel count at 34. Its high byte is already 0, so
// clearing the low one gives zero channels.
TEST(Wav, BrokenFilesGiveAReasonAndNoClip) {
    const std::vector<uint8_t> good = WriteWav({1, 16, 1}, 8000, Ramp(10));
    auto withTag = [&](uint16_t tag) {
        std::vector<uint8_t> b = good;
        const size_t fmt = 12 + 12 + 8;  // after RIFF header and the LIST chunk
        b[fmt] = uint8_t(tag);
        b[fmt + 1] = uint8_t(tag >> 8);
        return b;
    };
    // Ends right after the 16 bytes of format, at byte 48, so the format is complete but no data
    // chunk follows.
    std::vector<uint8_t> noData(good.begin(), good.begin() + 12 + 12 + 8 + 16);
    std::vector<uint8_t> zeroChannels = good;
    zeroChannels[12 + 12 + 8 + 2] = 0;
    std::vector<uint8_t> emptyData = WriteWav({1, 16, 1}, 8000, {});

    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a WAV file"},
        {"garbage", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a WAV file"},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12), "no format chunk"},
        {"no data", noData, "no data chunk"},
        {"adpcm", withTag(2), "unsupported WAV encoding (format 2"},
        {"no channels", zeroChannels, "0 channels"},
        {"no samples", emptyData, "holds no samples"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeWav(c.bytes, "bad", &error)) << c.label;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.label << ": " << error;
    }
}

// The data header still promises 40 bytes but 34 are left. 34 / 4 is 8.5, and the half frame must
// be dropped without rejecting the file.
TEST(Wav, TruncatedDataKeepsTheWholeFramesThatArrived) {
    std::vector<uint8_t> b = WriteWav({1, 16, 2}, 8000, Ramp(20));  // 10 frames of 4 bytes
    b.erase(b.end() - 6, b.end());                                   // 8.5 frames remain
    AudioClipPtr clip = DecodeWav(b, "cut", nullptr);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames(), 8);
}

}  // namespace
}  // namespace pel
