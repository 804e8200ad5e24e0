// A session's replay is written as soon as its level ends or is left, not only when the session is
// over, so a crash after that loses nothing played before it. The run is watched frame by frame and the
// replays folder read while the session goes on, as it would be found after a crash; at the end the same
// one file holds the whole session.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/input/replay_file.h"
#include "levels/level_manager.h"
#include "support/level_play.h"
#include "support/replays_in.h"
#include "support/temp_dir.h"

namespace pel::test {
namespace {

namespace fs = std::filesystem;

struct Ending {
    const char* name;
    const char* level;
    std::string script;  // empty: the level's own solution script
    int frames;
    // True from the frame on which the level ends or starts to be left.
    std::function<bool(LevelManager&)> ended;
};

const Ending kEndings[] = {
    {"restart", "levels/03-lift", "0 Horizontal=1\n40 Horizontal=0\n45 Use\n70 Restart\n", 260,
     [](LevelManager&) { return LevelManager::isLevelChanging; }},
    {"exit", "levels/01-walk", "", 900, [](LevelManager& m) { return m.IsLeaving() && m.isCurrentLevelComplete; }},
};

class ReplayCheckpoint : public ::testing::TestWithParam<Ending> {};

TEST_P(ReplayCheckpoint, IsOnDiskOnceTheLevelEnds) {
    const Ending& c = GetParam();
    TempDir dir{"pellimor-replay-checkpoint"};
    LevelPlay play;
    play.level = c.level;
    play.dataDir = (dir / "data").string();
    if (c.script.empty()) {
        play.inputFile = (ShippedScripts() / (fs::path(c.level).filename().string() + "-exit.input")).string();
    } else {
        WriteText(dir / "input.txt", c.script);
        play.inputFile = (dir / "input.txt").string();
    }
    play.frames = c.frames;
    play.dump = false;
    int endedAt = -1;
    int64_t framesOnDisk = -1;
    std::string file;
    PlayLevel(play, [&](GameSession& s, int frame) {
        if (endedAt < 0) {
            LevelManager* m = s.engine().FindObjectOfType<LevelManager>();
            if (m && c.ended(*m)) endedAt = frame;
            return true;
        }
        if (frame != endedAt + 2) return true;
        // Two frames on, as a crash would leave it.
        const std::vector<fs::path> found = ReplaysIn(dir / "data");
        EXPECT_EQ(found.size(), 1u) << "the session so far is on disk once the level has ended";
        if (found.size() != 1) return false;
        Replay r;
        ReplayError error;
        EXPECT_TRUE(Replay::LoadFile(found[0].string(), r, error)) << error.ToString();
        file = found[0].string();
        framesOnDisk = r.frames();
        EXPECT_GE(r.frames(), endedAt) << "it holds every frame up to the level's end";
        return true;
    });
    ASSERT_GE(endedAt, 0) << c.level << ": the level never ended";
    ASSERT_FALSE(file.empty());
    const std::vector<fs::path> after = ReplaysIn(dir / "data");
    ASSERT_EQ(after.size(), 1u) << "the session's later writes go to the same file";
    EXPECT_EQ(after[0].string(), file);
    Replay whole;
    ReplayError error;
    ASSERT_TRUE(Replay::LoadFile(after[0].string(), whole, error)) << error.ToString();
    EXPECT_GT(whole.frames(), framesOnDisk) << "the end of the session is written over it";
}

INSTANTIATE_TEST_SUITE_P(Endings, ReplayCheckpoint, ::testing::ValuesIn(kEndings),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace pel::test
