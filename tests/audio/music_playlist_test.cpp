// The music playlist: shuffled passes without the same song twice in a row, the first song first on a
// new game, the ending song while the end level is on, and music that plays on across level changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "audio/music_manager.h"
#include "core/audio/mixer.h"
#include "core/storage.h"
#include "levels/level_flow_fixture.h"
#include "progress/save_levels.h"

namespace pel {
namespace {

// A one-second song at its own pitch.
std::string Song(const char* note) {
    return std::string(R"({ "tempo": 240, "stepsPerBeat": 1, "instruments": { "tone": { "wave": "sine", "volume": 0.3 } },
        "patterns": { "a": { "tone": ")") + note + R"( - - -" } }, "order": ["a"] })";
}

constexpr const char* kMusicObject = R"(
object "Music"
  component SoundSource
    output = "Music"
  component MusicManager
    songs = [sound:music/one, sound:music/two, sound:music/three]
    endingSong = sound:music/end
    musicSource = @"Music"
)";

class MusicPlaylist : public test::LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        MusicManager::isEndingSongPlaying = false;
        world->WriteAsset("music/one.tune.json", Song("C4"));
        world->WriteAsset("music/two.tune.json", Song("E4"));
        world->WriteAsset("music/three.tune.json", Song("G4"));
        world->WriteAsset("music/end.tune.json", Song("C5"));
        world->WriteAsset("scenes/boot.scene", std::string(test::kBootScene) + kMusicObject);
    }
    void TearDown() override {
        MusicManager::isEndingSongPlaying = false;
        Mixer::Main().SetListener(AudioListener::Nobody);
        LevelFlowTest::TearDown();
    }

    MusicManager* Music() {
        return engine().FindObjectOfType<MusicManager>();
    }
    std::string Current() {
        MusicManager* m = Music();
        return m && m->currentSong() ? m->currentSong()->name() : "";
    }
    // A frame of the game, with the audio clock moving on by the same game time.
    void Frame(float dt = 1.f / 60.f) {
        world->Step(1, dt);
        Mixer::Main().AdvanceClock(dt);
    }
    // The songs heard, one entry per song change, over `frames` frames of 0.25 s.
    std::vector<std::string> Listen(int frames) {
        std::vector<std::string> heard{Current()};
        for (int i = 0; i < frames; ++i) {
            Frame(0.25f);
            const MusicManager* m = Music();
            // A change shows as a new end time; the same song can never come twice in a row.
            if (m->nextSongTime != lastEnd_) heard.push_back(Current());
            lastEnd_ = m->nextSongTime;
        }
        return heard;
    }
    double lastEnd_ = -1;
};

TEST_F(MusicPlaylist, PassesAreShuffledPermutationsAndNoSongFollowsItself) {
    ASSERT_NE(engine().LoadSceneNow(test::kBoot), nullptr);
    world->Step(1);
    lastEnd_ = Music()->nextSongTime;
    const std::vector<std::string> heard = Listen(4 * 60);  // 60 s of one-second songs
    ASSERT_GE(heard.size(), 50u);
    for (size_t i = 1; i < heard.size(); ++i) ASSERT_NE(heard[i], heard[i - 1]) << "song " << i;
    // Every pass plays each song once; passes follow one another in threes.
    std::set<std::vector<std::string>> orders;
    for (size_t i = 0; i + 3 <= heard.size(); i += 3) {
        std::vector<std::string> pass(heard.begin() + long(i), heard.begin() + long(i) + 3);
        orders.insert(pass);
        std::sort(pass.begin(), pass.end());
        ASSERT_EQ(pass, (std::vector<std::string>{"one", "three", "two"})) << "pass starting at song " << i;
    }
    EXPECT_GE(orders.size(), 3u) << "the passes are shuffled, not one fixed order";
    // A pass that would have begun with the song just heard was thrown away, with the log line.
    EXPECT_TRUE(world->LogContains("two same songs in row. reshuffling playlist: "));
}

TEST_F(MusicPlaylist, ABrokenSongFileIsReportedOnceWithItsLineAndPlaysAsSilence) {
    world->WriteAsset("music/two.tune.json", "{\n  \"tempo\": 240,\n  \"instruments\": { \"t\": {} },\n  \"patterns\": { \"a\": { \"t\": \"C4 Q4\" } },\n  \"order\": [\"a\"]\n}");
    world->WriteAsset("music/three.tune.json", "{ \"tempo\": ");
    ASSERT_NE(engine().LoadSceneNow(test::kBoot), nullptr);
    world->Step(1);
    lastEnd_ = Music()->nextSongTime;
    const std::vector<std::string> heard = Listen(4 * 20);
    EXPECT_EQ(world->CountLog("two.tune.json: line 4: patterns.a.t: step 2: \"Q4\" is not a note"), 1);
    EXPECT_EQ(world->CountLog("three.tune.json: line 1, column"), 1);
    // The good song still plays, for its whole second each time it comes round.
    EXPECT_GE(std::count(heard.begin(), heard.end(), "one"), 10);
}

TEST_F(MusicPlaylist, ANewGameOpensWithTheFirstSongAndASavedGameWithAnyOfThem) {
    std::set<std::string> savedFirsts;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        for (bool saved : {false, true}) {
            SetUp();
            if (saved) {
                ASSERT_TRUE(Storage::WriteAllText(SaveLevels::GetSavePath(1), R"({"levels": []})"));
            }
            engine().random().Seed(seed);
            ASSERT_NE(engine().LoadSceneNow(test::kBoot), nullptr);
            world->Step(1);
            if (saved) savedFirsts.insert(Current());
            else EXPECT_EQ(Current(), "one") << "seed " << seed;
            TearDown();
        }
    }
    EXPECT_GE(savedFirsts.size(), 2u) << "with a save the first song is random";
}

TEST_F(MusicPlaylist, TheEndLevelSwitchesToTheEndingSongAndKeepsRepeatingIt) {
    BootIntoFirstLevel();  // its start position sets the flag as the level begins: off here
    MusicManager::isEndingSongPlaying = true;
    Frame();
    EXPECT_EQ(Current(), "end") << "within a frame";
    // 10 s: the one-second ending song ends and starts again and again. On the frame it ends, the next
    // playlist song is taken (and used up), and the frame after that the ending song replaces it.
    int otherFrames = 0;
    bool lastWasOther = false;
    for (int i = 0; i < 40; ++i) {
        Frame(0.25f);
        const bool other = Current() != "end";
        ASSERT_FALSE(other && lastWasOther) << "frame " << i << ": " << Current() << " for two frames";
        otherFrames += other;
        lastWasOther = other;
    }
    EXPECT_LE(otherFrames, 10);
    // Leaving the end level: back to the playlist once the ending song is over.
    MusicManager::isEndingSongPlaying = false;
    Frame(0.25f);
    EXPECT_TRUE(world->StepUntil([&] {
        Mixer::Main().AdvanceClock(0.25);
        return Current() != "end";
    }, 10, 0.25f));
    EXPECT_NE(Current(), "");
}

TEST_F(MusicPlaylist, TheSongPlaysOnThroughARestartAndAReturnToTheMap) {
    Mixer::Main().SetListener(AudioListener::Recorder);  // so the song is rendered and really plays
    world->WriteAsset("music/one.tune.json", R"({ "tempo": 60, "stepsPerBeat": 1, "instruments": { "tone": { "wave": "sine" } },
        "patterns": { "a": { "tone": "C4 - - - - - - - - - - - - - - - - - - -" } }, "order": ["a"] })");
    BootIntoFirstLevel();
    MusicManager* music = Music();
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(Current(), "one");
    AudioSource* voice = music->musicSource->voice();
    ASSERT_TRUE(voice->IsPlaying());
    double last = voice->time();
    auto playsOn = [&](const char* when) {
        EXPECT_EQ(Current(), "one") << when;
        EXPECT_TRUE(voice->IsPlaying()) << when;
        EXPECT_GT(voice->time(), last) << when << ": the song went on from where it was";
        last = voice->time();
    };
    Manager()->RestartLevel();
    for (int i = 0; i < 60; ++i) Frame();
    playsOn("after a restart");
    Manager()->ReturnToWorldMap(true, false);
    for (int i = 0; i < 90; ++i) Frame();
    ASSERT_FALSE(Loaded(test::kCommon));
    playsOn("on the world map");
}

}  // namespace
}  // namespace pel
