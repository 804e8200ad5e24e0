// The running water of the shipped levels, played by the real game session: it settles, it re-routes
// when the player's move changes the solid cells under it, and it says nothing in the log.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "app/game_session.h"
#include "core/engine.h"
#include "core/log.h"
#include "environment/stream.h"
#include "levels/level_manager.h"
#include "support/game_globals.h"
#include "support/level_play.h"
#include "support/temp_dir.h"

namespace pel::test {
namespace {

// Where the water that falls at x ends: the lowest head among the falling segments at that x.
float LowestHeadAt(const Stream& s, float x) {
    float lowest = 99;
    for (auto& l : s.streams)
        if (l->vel.y < 0 && std::abs(l->pos.x - x) < 1e-3f) lowest = std::min(lowest, l->pos.y);
    return lowest;
}

struct StreamRun {
    float fallEndBefore = 99, fallEndAfter = 99;
    bool settledAfter = false;
    int streams = 0;
};

class ShippedStreams : public ::testing::Test {
protected:
    // Plays the level with the script, looking at the stream falling at x on frame `before` and on the
    // last frame.
    StreamRun Play(const std::string& level, const std::string& script, float x, int before, int frames) {
        static int run = 0;
        const std::string file = (dir / ("input-" + std::to_string(run))).string();
        WriteText(file, script);
        LevelPlay play;
        play.level = level;
        play.frames = frames;
        play.inputFile = file;
        play.dataDir = (dir / ("data-" + std::to_string(run++))).string();
        play.dump = false;
        LevelManager::isLevelChanging = false;
        Log::ClearHistory();
        StreamRun out;
        PlayLevel(play, [&](GameSession& session, int f) {
            Stream* s = session.engine().FindObjectOfType<Stream>();
            if (!s) return true;
            out.streams = 1;
            if (f == before) {
                out.fallEndBefore = LowestHeadAt(*s, x);
            }
            if (f == frames - 1) {
                out.fallEndAfter = LowestHeadAt(*s, x);
                out.settledAfter = s->isSettled();
            }
            return true;
        });
        for (auto& m : Log::History()) {
            if (m.type == LogType::Log) continue;
            EXPECT_EQ(m.text.find("tream"), std::string::npos) << level << ": " << m.text;
        }
        return out;
    }

    ScopedGameGlobals globals;
    TempDir dir{"pellimor-streams"};
};

TEST_F(ShippedStreams, TheCrateDroppedUnderTheFallInLiftingSplitsTheWaterOnItsTop) {
    // Lift the crate, carry it right and put it down right under the falling water.
    StreamRun r = Play("levels/03-lift",
                       "10 Horizontal=1\n28 Horizontal=0\n40 Use\n60 Horizontal=1\n118 Horizontal=0\n122 Use\n",
                       -6, 110, 900);
    ASSERT_EQ(r.streams, 1);
    EXPECT_NEAR(r.fallEndBefore, -5 + 0.0625f, 1e-3) << "on the floor, while the crate is carried";
    EXPECT_TRUE(r.settledAfter);
    EXPECT_NEAR(r.fallEndAfter, -3 + 0.0625f, 1e-3) << "on the crate's top";
}

TEST_F(ShippedStreams, TheGateClosingOverTheHoleInBeamsCatchesTheWater) {
    // Turn the emitter round: its beam lights the receptor and the gate closes over the hole.
    StreamRun r = Play("levels/04-beams", "40 Horizontal=0\n", 4, 0, 400);
    StreamRun lit = Play("levels/04-beams",
                         "10 Horizontal=-1\n40 Horizontal=0\n50 Use\n60 Horizontal=1\n62 Horizontal=0\n80 Use\n", 4,
                         45, 700);
    ASSERT_EQ(lit.streams, 1);
    EXPECT_LT(r.fallEndAfter, -5.5f) << "with the gate open the water falls into the hole to the water";
    EXPECT_NEAR(lit.fallEndAfter, -3 + 0.0625f, 1e-3) << "on the closed gate";
    EXPECT_TRUE(lit.settledAfter);
}

// Every level with running water, left alone: where its fall lands, and it settles without a word in the
// log. A level that gets a stream belongs in this table.
TEST_F(ShippedStreams, EveryLevelsWaterLandsWhereItsRoomSaysAndSettles) {
    struct Case {
        const char* level;
        float x;        // the source's x
        float landsAt;  // the end of the fall: a top a thickness above it, or below -5.5 into the water
    };
    const Case cases[] = {
        {"03-lift", -6, -5},          // the floor in front of the wall
        {"04-beams", 4, -6},          // down the open hole into the water
        {"18-sealed-room", -8, -3},   // the block of ground beside the crate
        {"19-piston-step", 10, -1},   // the crate by the piston
        {"28-two-trips", -10, -5},    // the floor between the crates
    };
    std::set<std::string> listed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        listed.insert(c.level);
        StreamRun r = Play(std::string("levels/") + c.level, "", c.x, 0, 500);
        ASSERT_EQ(r.streams, 1);
        EXPECT_TRUE(r.settledAfter);
        if (c.landsAt < -5.5f)
            EXPECT_LT(r.fallEndAfter, -5.5f);
        else
            EXPECT_NEAR(r.fallEndAfter, c.landsAt + 0.0625f, 1e-3);
    }
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(PELLIMOR_SOURCE_ASSETS) / "levels")) {
        const std::string text = ReadText(e.path());
        if (text.find("component Stream") != std::string::npos)
            EXPECT_TRUE(listed.count(e.path().stem().string())) << e.path().filename() << " has a stream the table lacks";
    }
}

}  // namespace
}  // namespace pel::test
