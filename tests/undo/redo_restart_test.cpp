// Redo and the undoable restart, as sequences of moves: after each sequence the level must stand exactly
// as it stood at an earlier moment of the same sequence, with the stacks of the expected sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/input/bindings_store.h"
#include "levels/level_manager.h"
#include "player/carry.h"
#include "undo/rewind.h"
#include "undo/undo_session.h"

namespace pel::test {
namespace {

// The robot starts at -12 facing right with a crate at -8 and room to carry it rightwards.
const std::vector<std::string> kRoom = {
    "#.............#",
    "#.............#",
    "#R.B..........#",
    "###############",
};

// Moves, one letter each:
//   W  stand in the cell left of the crate, facing it     G  lift the crate (and keep it)
//   L  lift the crate, carry it one cell right, put it down
//   U  undo      D  redo      R  restart (and wait until the level is back)
struct Sequence {
    const char* name;
    const char* moves;
    size_t sameAsBefore;  // the level ends as it stood just before this move
    size_t undoSteps, redoSteps;
    int refusals;         // undos and redos refused with the "failed" sound
};

const Sequence kSequences[] = {
    {"RedoTakesBackAnUndo", "WLUD", 2, 1, 0, 0},
    {"RedosComeBackInOrder", "WLLUUDD", 3, 2, 0, 0},
    {"OneRedoOfTwoUndos", "WLLUUD", 4, 1, 1, 0},
    {"ANewLiftDropsTheRedos", "WLULD", 4, 1, 0, 1},
    {"NothingToRedo", "WLD", 2, 1, 0, 1},
    {"UndoBringsBackTheLevelBeforeARestart", "WLRU", 2, 1, 1, 0},
    {"RedoRestartsAgain", "WLRUD", 3, 2, 0, 0},
    {"PastTheRestartTheUndosGoOn", "WLRUU", 1, 0, 2, 0},
    {"EachRestartIsAStep", "WLRRU", 3, 2, 1, 0},
    {"ARestartDropsTheRedos", "WLURU", 3, 0, 1, 0},
    {"ABlockInHandComesBackInHand", "WGRU", 2, 1, 1, 0},
};

struct Moment {
    Json level;
    RobotState robot;
};

class RedoAndRestart : public ::testing::TestWithParam<Sequence> {
protected:
    FixtureContent content;
    std::unique_ptr<UndoSession> s;

    void SetUp() override {
        content.WriteLevel("room", DrawLevel(kRoom, {-14, 2}));
        s = std::make_unique<UndoSession>("levels/room", content);
        ASSERT_TRUE(s->started());
        s->Frames(30);
    }
    Moment Now() { return {BlocksAndMechanisms(s->Dump()), s->Robot()}; }
    float CrateX() { return s->Find("Crate -8,-2")->position().x; }
    void Use() {
        s->Press(Action::Use);
        s->Frames(20);
    }
    void StandLeftOfCrate() {
        const float x = CrateX() - 2;
        const float robotX = s->player()->position().x;
        if (std::abs(robotX - x) > 0.5f) {
            ASSERT_TRUE(s->WalkTo(x + (robotX < x ? -0.2f : 0.2f)));
        }
        s->Frames(6);
        if (s->carry()->direction.x != 1) {
            s->Hold(1);
            s->Frames(2);
            s->Hold(0);
        }
        s->Frames(12);
    }
    void Move(char m) {
        switch (m) {
            case 'W': StandLeftOfCrate(); break;
            case 'G': Use(); break;
            case 'L': {
                const float to = CrateX();
                Use();
                ASSERT_TRUE(s->WalkTo(to - 0.2f));
                s->Frames(12);
                Use();
                break;
            }
            case 'U': s->Press(Action::Undo); break;
            case 'D': s->Press(Action::Redo); break;
            case 'R':
                s->Press(Action::Restart);
                s->Frame();
                ASSERT_TRUE(LevelManager::isLevelChanging);
                ASSERT_TRUE(s->RunUntil([] { return !LevelManager::isLevelChanging; }, 400));
                break;
        }
        s->Frames(30);
    }
};

TEST_P(RedoAndRestart, EndsAsAnEarlierMoment) {
    const Sequence& c = GetParam();
    const std::string moves = c.moves;
    std::vector<Moment> before;
    s->ClearSounds();
    for (char m : moves) {
        before.push_back(Now());
        ASSERT_NO_FATAL_FAILURE(Move(m)) << "move " << before.size() - 1 << " '" << m << "'";
    }
    ASSERT_LT(c.sameAsBefore, before.size());
    const Moment& expected = before[c.sameAsBefore];
    EXPECT_EQ(Difference(Now().level, expected.level), "");
    EXPECT_EQ(s->Robot(), expected.robot);
    EXPECT_EQ(s->rewind()->savedStates.size(), c.undoSteps);
    EXPECT_EQ(s->rewind()->redoStates.size(), c.redoSteps);
    EXPECT_EQ(s->CountSound("failed"), c.refusals);
}

INSTANTIATE_TEST_SUITE_P(Sequences, RedoAndRestart, ::testing::ValuesIn(kSequences),
                         [](const auto& p) { return std::string(p.param.name); });

// While a restart is under way neither undo nor redo touches the level on its way out, and the restart's
// own step is still there for the first undo after it.
TEST_F(RedoAndRestart, UndoDuringTheRestartWaitsForTheLevel) {
    Move('W');
    Move('L');
    const Moment beforeRestart = Now();
    s->Press(Action::Restart);
    s->Frame();
    ASSERT_TRUE(LevelManager::isLevelChanging);
    s->Press(Action::Undo);
    s->Frames(2);
    EXPECT_EQ(s->rewind()->savedStates.size(), 2u) << "the undo waited";
    ASSERT_TRUE(s->RunUntil([] { return !LevelManager::isLevelChanging; }, 400));
    s->Frames(30);
    ASSERT_TRUE(s->Undo());
    s->Frames(30);
    EXPECT_EQ(Difference(Now().level, beforeRestart.level), "");
    EXPECT_EQ(s->Robot(), beforeRestart.robot);
}

// Redo has a key and a controller button of its own in the shipped bindings, and both take back an undo.
TEST_F(RedoAndRestart, RedoFromTheKeyboardAndTheController) {
    const BindingSet shipped = LoadBindings(DefaultBindingsPath(PELLIMOR_SOURCE_ASSETS), content.dir() + "/no-user");
    std::vector<Binding> keys, buttons;
    for (const Binding& b : shipped.Get(kPlayerZero, Action::Redo)) (b.IsController() ? buttons : keys).push_back(b);
    ASSERT_FALSE(keys.empty()) << "Redo has a key";
    ASSERT_FALSE(buttons.empty()) << "Redo has a controller button";
    for (const Action other : {Action::Undo, Action::Restart, Action::Use})
        for (const Binding& b : shipped.Get(kPlayerZero, other))
            for (const Binding& r : shipped.Get(kPlayerZero, Action::Redo))
                EXPECT_FALSE(b.source == r.source && b.code == r.code) << "Redo shares an element with another action";
    s->session().input().SetBindings(shipped);
    InputDevices& d = s->session().input().devices();
    d.OnControllerAdded(3, "pad");

    Move('W');
    Move('L');
    Move('L');
    const std::function<void(bool)> presses[] = {
        [&](bool down) { d.OnKey(keys.front().key(), down); },
        [&](bool down) { d.OnControllerButton(3, buttons.front().button(), down); },
    };
    Move('U');
    Move('U');
    for (auto& press : presses) {
        const size_t redos = s->rewind()->redoStates.size();
        press(true);
        s->Frame();
        press(false);
        s->Frames(3);
        EXPECT_EQ(s->rewind()->redoStates.size(), redos - 1);
    }
}

}  // namespace
}  // namespace pel::test
