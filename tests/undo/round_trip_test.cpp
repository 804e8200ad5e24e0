// Every teaching level played with a script, then undone step by step until the history is empty: the
// blocks, their mechanisms and the map are as they were when the first snapshot was taken (just before
// the first lift: the level as it began; or, when the Atom came first, just after it was taken), and the
// robot stands where it stood then. A new level with its script is one more line in the table.
#include <gtest/gtest.h>

#include <string>

#include "player/carry.h"
#include "undo/rewind.h"
#include "undo/undo_session.h"

namespace pel::test {
namespace {

enum class First { Nothing, Lift, Atom };

struct RoundTrip {
    const char* level;
    const char* script;
    int frames;        // how long the script plays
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
};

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

    s.PlayScript(c.script);
    size_t most = 0;
    First seen = First::Nothing;
    for (int i = 0; i < c.frames; ++i) {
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
    s.Frames(30);
    const size_t pushed = s.rewind()->savedStates.size();
    EXPECT_EQ(seen, c.first) << "the script no longer starts the history the way the table says";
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
