/*
 * Checks that LoadAudioClip turns files on disk into clips and reports those it can't read. Write
 * puts bytes or text into the fixture's scratch directory and returns the path, which the test
 * hands to the loader. Failures are read back from the shared log history, so it has to be cleared
 * before a load whose error is to be judged. The last test reads the shipped sounds instead.
 */
#include "core/audio/clip_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio_test_util.h"
#include "core/audio/wav.h"
#include "core/log.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

class ClipLoader : public testing::Test {
protected:
    void SetUp() override {
        // The test name keeps the tests of one run in separate directories, so none sees files
        // written by another.
        dir_ = fs::temp_directory_path() / ("pel_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        Log::ClearHistory();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path p = dir_ / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // file before the loader opens the path.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p.string();
    }
    std::string Write(const std::string& name, const std::string& text) { return Write(name, std::vector<uint8_t>(text.begin(), text.end())); }

    // The last error logged, which must name the file.
    std::string LastError() const {
        // Goes from newest to oldest past entries of other types; an empty result means no error
        // was logged, which the test of good files relies on.
        for (auto it = Log::History().rbegin(); it != Log::History().rend(); ++it)
            if (it->type == LogType::Error) return it->text;
        return {};
    }

    fs::path dir_;
};

// Both kinds of slash separate directories and a double extension goes as a whole, but a leading
// dot belongs to the name, so .hidden does not become empty.
TEST_F(ClipLoader, ClipNamesComeFromTheFileName) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {{"assets/sounds/blip.sfx.json", "blip"}, {"music\\song.ogg", "song"}, {"hit.wav", "hit"},
                 {"a/b/noext", "noext"}, {"dir/.hidden", ".hidden"}};
    for (const Case& c : cases) EXPECT_EQ(ClipNameFromPath(c.path), c.name) << c.path;
}

TEST_F(ClipLoader, ReadsEachKindByContentOrExtension) {
    AudioClipPtr sine = test::SineClip(440.0f, 0.05, 22050);
    const std::string wav = Write("tone.wav", EncodeWav(*sine, WavSampleFormat::Float32));
    const std::string misnamed = Write("tone_really_wav.ogg", EncodeWav(*sine, WavSampleFormat::Pcm16));
    const std::string fx = Write("beep.sfx.json", R"({ "wave": "sine", "duration": 0.1 })");
    const std::string tune = Write("ditty.tune.json",
                                   R"({ "tempo": 120, "instruments": { "l": {} }, "patterns": { "a": { "l": "C5 E5 G5 ." } }, "order": ["a"] })");

    AudioClipPtr a = LoadAudioClip(wav);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name(), "tone");
    EXPECT_EQ(a->samples(), sine->samples());
    AudioClipPtr b = LoadAudioClip(misnamed);  // the RIFF header wins over the extension
    ASSERT_TRUE(b);
    EXPECT_EQ(b->sampleRate(), 22050);
    AudioClipPtr c = LoadAudioClip(fx);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name(), "beep");
    EXPECT_DOUBLE_EQ(c->length(), 0.1);
    AudioClipPtr d = LoadAudioClip(tune);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name(), "ditty");
    // At tempo 120 a beat lasts 0.5 s, so the four steps of the pattern, the dot included, take
    // 0.125 s each.
    EXPECT_DOUBLE_EQ(d->length(), 0.5);
    EXPECT_TRUE(LastError().empty()) << LastError();
}

TEST_F(ClipLoader, BadFilesLogAnErrorNamingTheFileAndGiveNoClip) {
    struct Case {
        std::string path;
        const char* fault;
    } cases[] = {
        {(dir_ / "missing.wav").string(), "cannot open"},
        {Write("empty.wav", std::string()), "the file is empty"},
        {Write("text.wav", std::string("just some words")), "not a sound file"},
        {Write("broken.ogg", std::string("OggS and then nothing useful at all")), "Ogg Vorbis"},
        {Write("cut.wav", std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}), "no format chunk"},
        {Write("typo.sfx.json", std::string("{ \"wave\": \"sine\",\n \"lenght\": 2 }")), "lenght: unknown member"},
    };
    for (const Case& c : cases) {
        // Cleared per case, so a silent failure can't pass on the previous case's message.
        Log::ClearHistory();
        EXPECT_FALSE(LoadAudioClip(c.path)) << c.path;
        const std::string error = LastError();
        // With start position 0, rfind can match only at the beginning: the message must open with
        // the path.
        EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST_F(ClipLoader, EveryShippedSoundLoadsAndIsAudible) {
    const fs::path sounds = fs::path(PELLIMOR_SOURCE_ASSETS) / "sounds";
    int count = 0;
    for (const auto& entry : fs::directory_iterator(sounds)) {
        const std::string path = entry.path().string();
        if (entry.path().extension() == ".md") continue;
        AudioClipPtr clip = LoadAudioClip(path);
        ASSERT_TRUE(clip) << LastError();
        EXPECT_GT(clip->length(), 0.02) << path;
        const float peak = test::Peak(clip->samples());
        EXPECT_GT(peak, 0.05f) << path;
        EXPECT_LE(peak, 1.0f) << path;
        ++count;
    }
    // An empty directory would otherwise pass, since the loop body would never run.
    EXPECT_GE(count, 4);
}

}  // namespace
}  // namespace pel
