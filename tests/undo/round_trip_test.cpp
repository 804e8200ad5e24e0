// Every teaching level played with a script, then undone step by step until the history is empty: the
// blocks, their mechanisms and the map are as they were when the first snapshot was taken (just before
// the first lift: the level as it began; or, when the Atom came first, just after it was taken), and the
// robot stands where it stood then. A new level with its script is one more line in the table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/input/input_script.h"
#include "grid/utils.h"
#include "levels/level_manager.h"
#include "player/carry.h"
#include "undo/rewind.h"
#include "undo/undo_session.h"

namespace pel::test {
namespace {

enum class First { Nothing, Lift, Atom, Either };

struct RoundTrip {
    const char* level;
    const char* script;  // the script's text, or "file:NAME" for a playthrough in tests/content/scripts
    int frames;          // how long the script plays; 0: a playthrough, stopped a step short of the exit
    First first;       // what takes the first snapshot
    int minSnapshots;  // the script takes at least this many, so the undo has work to do
};

void PrintTo(const RoundTrip& r, std::ostream* os) { *os << r.level; }

// 03-lift: lift the crate, turn and drop it behind; lift it again, turn back and drop it in front; walk
// right, lift it a third time and drop it at the foot of the wall.
const char* kLiftThreeTimes = R"(
10  Horizontal=1
28  Horizontal=0
40  Use
50  Horizontal=-1
52  Horizontal=0
70  Use
95  Use
110 Horizontal=1
112 Horizontal=0
130 Use
160 Use
170 Horizontal=1
300 Use
320 Horizontal=0
)";

const RoundTrip kRoundTrips[] = {
    // Walk the ledges and take the Atom on the second one, then drop into the pit and turn round.
    {"01-walk", "10 Horizontal=1\n330 Horizontal=-1\n340 Horizontal=0\n", 360, First::Atom, 1},
    // The stairs, the gap with the Atom, and out onto the far shelf.
    {"02-climb", "10 Horizontal=1\n400 Horizontal=0\n", 420, First::Atom, 1},
    {"03-lift", kLiftThreeTimes, 360, First::Lift, 3},
    // The mechanism levels: their playthroughs, up to the step before the exit.
    {"04-beams", "file:04-beams.input", 0, First::Either, 1},
    {"05-panels", "file:05-panels.input", 0, First::Either, 1},
    {"06-gates", "file:06-gates.input", 0, First::Either, 1},
    {"07-locks", "file:07-locks.input", 0, First::Either, 1},
    // Solved by walking alone (a panel fires the piston; the teleporters carry the robot): no undo step,
    // so Undo is refused and leaves the level as the walk left it.
    {"08-pistons", "file:08-pistons.input", 0, First::Nothing, 0},
    {"09-teleporters", "file:09-teleporters.input", 0, First::Nothing, 0},
    {"10-duplicator", "file:10-duplicator.input", 0, First::Either, 1},
    {"11-fireworks", "file:11-fireworks.input", 0, First::Either, 1},
};

std::string ScriptText(const std::string& script) {
    if (script.rfind("file:", 0) != 0) return script;
    std::ifstream in(std::string(PELLIMOR_SOURCE_ASSETS) + "/../tests/content/scripts/" + script.substr(5));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Whether the robot stands within one cell of the exit on its row: a playthrough stops there, before
// walking in ends the level.
bool NextToTheExit(UndoSession& s) {
    GameObject* exit = s.Find("Exit");
    if (!exit) return false;
    const Vec2i e = Utils::SnapToGridInt(exit->position());
    const Vec2i r = s.StandingCell();
    return r.y == e.y && std::abs(r.x - e.x) <= 2;
}

class UndoRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(UndoRoundTrip, UndoingEverythingPutsTheLevelBack) {
    const RoundTrip& c = GetParam();
    FixtureContent content;
    UndoSession s(std::string("levels/") + c.level, content);
    ASSERT_TRUE(s.started());
    s.Frames(5);
    ASSERT_NE(s.rewind(), nullptr) << "the grid map carries the undo history";
    Json reference = BlocksAndMechanisms(s.Dump());
    RobotState robotThen = s.Robot();

    const std::string text = ScriptText(c.script);
    ASSERT_FALSE(text.empty()) << "no script " << c.script;
    s.PlayScript(text);
    const int frames = c.frames > 0 ? c.frames : int(s.session().input().script()->lastFrame() - s.session().framesRun());
    size_t most = 0;
    First seen = First::Nothing;
    for (int i = 0; i < frames; ++i) {
        if (c.frames == 0 && NextToTheExit(s)) break;
        const size_t before = s.rewind()->savedStates.size();
        // Only a "Use" press lifts, so the level before the first lift is needed only on such frames.
        const Json blocksBefore = before == 0 && s.ScriptPresses(Action::Use) ? BlocksAndMechanisms(s.Dump()) : Json();
        const RobotState robotBefore = s.Robot();
        s.Frame();
        const size_t now = s.rewind()->savedStates.size();
        if (before == 0 && now == 1) {
            // A lift snapshot is the level before the lift; the Atom's is the level once it is taken.
            const bool lift = s.carry()->carriedBlock && robotBefore.carried.empty();
            seen = lift ? First::Lift : First::Atom;
            reference = lift ? blocksBefore : BlocksAndMechanisms(s.Dump());
            robotThen = lift ? robotBefore : s.Robot();
        }
        most = std::max(most, now);
    }
    s.session().input().SetScript(nullptr);
    s.Hold(0);
    s.Frames(30);
    ASSERT_FALSE(LevelManager::isLevelChanging) << "the script ended the level";
    const size_t pushed = s.rewind()->savedStates.size();
    if (seen == First::Nothing) reference = BlocksAndMechanisms(s.Dump());  // nothing to go back to
    if (c.first == First::Either) {
        EXPECT_NE(seen, First::Nothing);
    } else {
        EXPECT_EQ(seen, c.first) << "the script no longer starts the history the way the table says";
    }
    EXPECT_EQ(pushed, most) << "nothing but an undo takes a snapshot away";
    EXPECT_GE(int(pushed), c.minSnapshots) << "the script takes fewer snapshots than it should";
    EXPECT_EQ(Rewind::canRewind, pushed > 0);

    EXPECT_EQ(s.UndoAll(), int(pushed));
    s.Frames(60);
    EXPECT_TRUE(s.rewind()->savedStates.empty());
    EXPECT_FALSE(Rewind::canRewind);
    const Json restored = BlocksAndMechanisms(s.Dump());
    EXPECT_EQ(Difference(restored, reference), "");
    const RobotState robot = s.Robot();
    if (pushed > 0) {
        EXPECT_EQ(robot, robotThen);
    }

    // With the history empty an undo is refused and changes nothing.
    const bool wasUndoing = Rewind::isUndoing;
    const int32_t lastUndo = Rewind::previousUndoFrame;
    s.ClearSounds();
    EXPECT_FALSE(s.Undo());
    EXPECT_EQ(s.CountSound("failed"), 1);
    EXPECT_EQ(s.CountSound("blockPush"), 0);
    EXPECT_EQ(Rewind::isUndoing, wasUndoing);
    EXPECT_EQ(Rewind::previousUndoFrame, lastUndo);
    EXPECT_FALSE(s.WipeShown()) << "no wipe for a refused undo";
    s.Frames(30);
    EXPECT_EQ(Difference(BlocksAndMechanisms(s.Dump()), restored), "");
    EXPECT_EQ(s.Robot(), robot);
}

INSTANTIATE_TEST_SUITE_P(TeachingLevels, UndoRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTrip>& p) {
                             std::string n = p.param.level;
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return "level_" + n;
                         });

}  // namespace
}  // namespace pel::test
