#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "audio/sound_manager.h"
#include "core/audio/mixer.h"
#include "core/audio/wav.h"
#include "support/binary_runner.h"
#include "support/level_play.h"
#include "support/temp_dir.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// A sound the manager started in a scripted run, with the index of the frame it started in.
struct Heard {
    int frame;
    std::string name;
};

struct SoundRun {
    std::vector<Heard> heard;
    std::vector<float> peak;  // the loudest sample of the effects heard in each frame
};

// Plays the shipped game headless the way the binary does: a level, or (without one) the game as a new
// player boots it, with an input script, listening to every sound started. After each frame the mixer
// renders that frame's sound with the music muted, so what is measured is the effects alone.
SoundRun PlayAndListen(const std::optional<std::string>& level, const fs::path& script, int frames) {
    test::TempDir data("pellimor-sound");
    SoundRun run;
    std::vector<Heard>& heard = run.heard;
    int frame = 0;
    SoundManager::SetListener([&](const std::string& name) { heard.push_back({frame, name}); });
    AppOptions options;
    options.headless = true;
    options.level = level;
    options.frames = frames;
    options.inputFile = script.string();
    options.assetsDir = PELLIMOR_SOURCE_ASSETS;
    options.dataDir = data.path().string();
    {
        GameSession session(options);
        std::string error;
        if (!session.Start(error)) ADD_FAILURE() << error;
        else
            for (frame = 0; frame < frames; ++frame) {
                session.StepFrame(options.dt);
                Mixer& mixer = Mixer::Main();
                mixer.SetFloat("MusicVolume", -144);
                std::vector<float> block(size_t(std::lround(options.dt * mixer.sampleRate())) * 2);
                mixer.Render(block.data(), int(block.size() / 2));
                float peak = 0;
                for (float v : block) peak = std::max(peak, std::fabs(v));
                run.peak.push_back(peak);
            }
    }
    SoundManager::SetListener(nullptr);
    return run;
}

std::string Describe(const std::vector<Heard>& heard) {
    std::string s;
    for (const Heard& h : heard) s += std::to_string(h.frame) + ":" + h.name + " ";
    return s;
}

// One expected sound: by name, at exactly that frame (-1: at any frame after the one expected before it).
struct Expect {
    const char* name;
    int frame = -1;
};

TEST(PlaythroughSounds, EveryActionOfTheShippedLevelsIsHeardWhenItHappens) {
    test::TempDir scripts("pellimor-sound-script");
    // 03-lift: lift the crate, turn and drop it behind, undo that, undo again with nothing left, then
    // turn to face the empty ground and try to lift.
    const fs::path undoScript = scripts.path() / "lift-undo-refuse.input";
    std::ofstream(undoScript) << "10 Horizontal=1\n28 Horizontal=0\n40 Use\n50 Horizontal=-1\n52 Horizontal=0\n"
                                 "70 Use\n100 Undo\n130 Undo\n160 Horizontal=-1\n162 Horizontal=0\n190 Use\n";
    struct Case {
        const char* what;
        std::optional<std::string> level;
        fs::path script;
        int frames;
        std::vector<Expect> expected;
    };
    const Case cases[] = {
        {"lift, drop, undo, empty undo, refused lift", "levels/03-lift", undoScript, 220,
         {{"blockLift", 40}, {"blockDrop", 70}, {"blockPush", 100}, {"failed", 130}, {"failed", 190}}},
        {"a crate on a panel opens one gate and shuts the other", "levels/06-gates",
         test::ShippedScripts() / "06-gates.input", 360,
         {{"blockLift", 45}, {"gateOpen", 110}, {"gateClose", 110}, {"gateOpen", 330}, {"gateClose", 330}}},
        {"through the teleporter and out at the exit", "levels/09-teleporters",
         test::ShippedScripts() / "09-teleporters.input", 400,
         {{"teleportBegin"}, {"teleportEnd"}, {"collectibleTake"}, {"teleportBegin"}, {"teleportEnd"}}},
        {"a firework put down launches, pushes the crate off and bursts", "levels/11-fireworks",
         test::ShippedScripts() / "11-fireworks.input", 220,
         {{"blockDrop", 170}, {"fireworkLaunch", 170}, {"blockPush"}, {"fireworkExplode"}}},
        {"a new player's first level ends at the exit and the map reveals what it opened", std::nullopt,
         test::ShippedScripts() / "01-walk-exit.input", 900,
         {{"footstep[0]"}, {"climb[0]"}, {"collectibleTake"}, {"fall"}, {"fallLand"}, {"teleportBegin"},
          {"teleportEnd"}, {"blockLift"}, {"collectibleTake"}, {"blockPush"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SoundRun run = PlayAndListen(c.level, c.script, c.frames);
        const std::vector<Heard>& heard = run.heard;
        size_t at = 0;
        for (const Expect& e : c.expected) {
            bool found = false;
            for (size_t i = at; i < heard.size() && !found; ++i) {
                if (heard[i].name != e.name || (e.frame >= 0 && heard[i].frame != e.frame)) continue;
                found = true;
                at = e.frame >= 0 ? at : i + 1;
                // Heard, not only asked for: the mix is above -40 dBFS within two frames of the start.
                const size_t f = size_t(heard[i].frame);
                float loudest = 0;
                for (size_t k = f; k < std::min(f + 3, run.peak.size()); ++k) loudest = std::max(loudest, run.peak[k]);
                EXPECT_GT(loudest, 0.01f) << e.name << " at frame " << heard[i].frame << " is silent";
            }
            EXPECT_TRUE(found) << e.name << " at frame " << e.frame << " in: " << Describe(heard);
        }
        float loudest = 0;
        for (float p : run.peak) loudest = std::max(loudest, p);
        EXPECT_LE(loudest, 0.8913f) << "the effects alone peak at or under -1 dBFS";
    }
}

// An undo that turns the robot back to the side it faced in the snapshot is heard as the undo alone: the
// turn is part of putting the level back, not a turn of the player's, so it has no turning cue.
TEST(PlaythroughSounds, AnUndoThatTurnsTheRobotBackPlaysOnlyTheUndo) {
    test::TempDir scripts("pellimor-sound-script");
    // 03-lift: lift the crate facing right, turn left and drop it behind, then undo: the robot is put
    // back where it stood before the lift, facing right.
    const fs::path script = scripts.path() / "turned-undo.input";
    std::ofstream(script) << "10 Horizontal=1\n28 Horizontal=0\n40 Use\n50 Horizontal=-1\n52 Horizontal=0\n"
                             "70 Use\n100 Undo\n";
    const SoundRun run = PlayAndListen("levels/03-lift", script, 130);
    bool turnedBefore = false, undone = false;
    for (const Heard& h : run.heard) {
        turnedBefore |= h.name == "climb[0]" && h.frame == 50;
        undone |= h.name == "blockPush" && h.frame == 100;
        EXPECT_FALSE(h.frame >= 100 && h.name.rfind("climb", 0) == 0)
            << h.name << " at frame " << h.frame << " in: " << Describe(run.heard);
    }
    EXPECT_TRUE(turnedBefore) << "the player's own turn has its cue: " << Describe(run.heard);
    EXPECT_TRUE(undone) << Describe(run.heard);
}

// The same kind of playthrough through the binary itself, its sound written by --audio-out with the music
// turned down to nothing in the settings, so that the file holds the effects alone. The frames each sound
// starts in come from the game's own sound log (the sound manager's listener, in a run of the same level
// and script, which a headless run repeats frame for frame); the recording must sound there, and stay
// silent in the quiet window after the level starts, although the robot already walks and tries to lift.
TEST(PlaythroughSounds, TheBinaryRecordsEverySoundAtItsFrameAndNothingInTheQuietWindow) {
    test::TempDir dir("pellimor-sound-binary");
    // 03-lift: a refused lift and the first steps inside the quiet window, then lift the crate, turn and
    // drop it behind, undo that, undo again with nothing left, and a refused lift facing the empty ground.
    const fs::path script = dir.path() / "walk-lift-undo.input";
    std::ofstream(script) << "4 Use\n8 Horizontal=1\n28 Horizontal=0\n40 Use\n50 Horizontal=-1\n52 Horizontal=0\n"
                             "70 Use\n100 Undo\n130 Undo\n160 Horizontal=-1\n162 Horizontal=0\n190 Use\n";
    const int frames = 220;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    std::ofstream(data / "settings.json") << R"({"settingsInt": [{"key": "MusicVolume", "value": 0}]})";
    const fs::path wav = dir.path() / "run.wav";
    const test::BinaryRun run = test::RunBinary({"--headless", "--level", "levels/03-lift", "--input", script.string(),
                                                 "--frames", std::to_string(frames), "--data-dir", data.string(),
                                                 "--audio-out", wav.string()},
                                                dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(wav, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    AudioClipPtr clip = DecodeWav(bytes, "run", &error);
    ASSERT_TRUE(clip) << error;
    ASSERT_EQ(clip->channels(), 2);
    const size_t perFrame = size_t(clip->sampleRate() / 60);
    ASSERT_EQ(clip->frames(), size_t(frames) * perFrame) << "a 60th of a second a frame";
    // The loudest sample of each frame of the recording.
    std::vector<float> peak(size_t(frames), 0.f);
    const std::vector<float>& s = clip->samples();
    for (size_t i = 0; i < s.size(); ++i) {
        float& p = peak[std::min(i / (2 * perFrame), peak.size() - 1)];
        p = std::max(p, std::fabs(s[i]));
    }

    const SoundRun heard = PlayAndListen("levels/03-lift", script, frames);
    const float quietWindow = 0.3f;  // the sound manager's levelStartCoolDown in the boot scene
    const int quietFrames = int(quietWindow * 60);
    for (int f = 0; f < quietFrames; ++f) EXPECT_LT(peak[size_t(f)], 1e-4f) << "frame " << f << " of the quiet window";
    for (const Heard& h : heard.heard)
        EXPECT_GE(h.frame, quietFrames) << h.name << " asked for inside the quiet window";
    // Each named sound is in the recording from the frame it started in (above -40 dBFS within two); a
    // footstep is either of the two takes.
    const std::vector<Expect> expected = {{"footstep"}, {"blockLift", 40}, {"blockDrop", 70}, {"blockPush", 100},
                                          {"failed", 130}, {"failed", 190}};
    for (const Expect& e : expected) {
        bool found = false;
        for (const Heard& h : heard.heard) {
            if (h.name.rfind(e.name, 0) != 0 || (e.frame >= 0 && h.frame != e.frame)) continue;
            found = true;
            float loudest = 0;
            for (int k = h.frame; k < std::min(h.frame + 3, frames); ++k) loudest = std::max(loudest, peak[size_t(k)]);
            EXPECT_GT(loudest, 0.01f) << h.name << " at frame " << h.frame << " is silent in the recording";
        }
        EXPECT_TRUE(found) << e.name << " at frame " << e.frame << " in: " << Describe(heard.heard);
    }
    float loudest = 0;
    for (float p : peak) loudest = std::max(loudest, p);
    EXPECT_LE(loudest, 0.8913f) << "the recording peaks at or under -1 dBFS";
}

}  // namespace
}  // namespace pel
