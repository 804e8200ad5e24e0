// The undo history itself: what a snapshot records, how many it keeps and when it drops them, the
// refused undo, the two frames of settling, "Undo" from every device, the robot's facing, a block put
// back into the robot's hands, and restarts in the middle of an undo.
#include <gtest/gtest.h>

#include <filesystem>

#include "blocks/movable_block.h"
#include "blocks/teleporter_behaviour.h"
#include "core/engine.h"
#include "core/input/bindings_store.h"
#include "grid/map.h"
#include "grid/utils.h"
#include "levels/level_manager.h"
#include "player/carry.h"
#include "player/movement.h"
#include "undo/rewind.h"
#include "undo/undo_session.h"
#include "undo/undo_transition.h"

namespace pel::test {
namespace {

// The robot at -10 facing right, a crate at -6, a teleporter pair, and a hint that an undo switches off.
const std::vector<std::string> kRoom = {
    "#...........#",
    "#...........#",
    "#R.B..a..b..#",
    "#############",
};
const char* kHint = "object Hint\n  at (0, 4)\n  component DisableOnRewind\n";

class UndoHistory : public ::testing::Test {
protected:
    FixtureContent content;
    std::unique_ptr<UndoSession> s;

    void SetUp() override {
        content.WriteLevel("room", DrawLevel(kRoom, {-12, 2}) + kHint);
        s = std::make_unique<UndoSession>("levels/room", content);
        ASSERT_TRUE(s->started());
        s->Frames(5);
    }
    Rewind& history() { return *s->rewind(); }
    GameObject* crate() { return s->Find("Crate -6,-2"); }
    // Lifts the crate in front of the robot standing at -8, then puts it back in the same cell.
    void LiftAndPutBack() {
        s->Press(Action::Use);
        s->Frames(20);
        s->Press(Action::Use);
        s->Frames(20);
    }
    void StandBeforeTheCrate() {
        ASSERT_TRUE(s->WalkTo(-8.2f));
        s->Frames(20);
    }
};

// A snapshot holds every movable block at the cell it rests in or glides to, the teleporters' partners by
// cell, and the robot's cell (at its feet) and facing.
TEST_F(UndoHistory, SnapshotRecordsBlocksPartnersAndTheRobot) {
    StandBeforeTheCrate();
    // A block half-way through a move counts at the cell it is moving to.
    auto* t = s->Find("Teleporter b")->GetComponent<MovableBlock>();
    t->targetPos = Vec3(8, -2, 0);
    history().SaveState();
    ASSERT_EQ(history().savedStates.size(), 1u);
    const Rewind::State& st = history().savedStates.back();
    EXPECT_EQ(st.playerPos, Vec2i(-8, -3));
    EXPECT_EQ(st.playerDir, Vec3(1, 0, 0));
    EXPECT_FALSE(st.isDuplicatorActivated);
    ASSERT_EQ(st.blocks.size(), 3u);
    for (const Rewind::SavedBlock& b : st.blocks) {
        EXPECT_FALSE(b.isCarried);
        if (b.name == "Crate -6,-2") {
            EXPECT_EQ(b.blockType, MovableBlock::BlockType::Basic);
            EXPECT_EQ(b.pos, Vec2i(-6, -2));
            EXPECT_EQ(b.behaviourTargetPosition, Vec2i(0, 0));
        } else if (b.name == "Teleporter a") {
            EXPECT_EQ(b.pos, Vec2i(0, -2));
            EXPECT_EQ(b.behaviourTargetPosition, Vec2i(6, -2)) << "the partner's own cell, not its goal";
        } else {
            EXPECT_EQ(b.name, "Teleporter b");
            EXPECT_EQ(b.pos, Vec2i(8, -2));
            EXPECT_EQ(b.behaviourTargetPosition, Vec2i(0, -2));
        }
    }
}

// No upper bound: every snapshot stays and comes back in reverse order; a restart's level start keeps
// the history and its end drops it all.
TEST_F(UndoHistory, KeepsEverySnapshotUntilTheLevelEnds) {
    StandBeforeTheCrate();
    for (int i = 0; i < 4; ++i) LiftAndPutBack();
    ASSERT_EQ(history().savedStates.size(), 4u);
    for (int i = 0; i < 500; ++i) history().SaveState();
    EXPECT_EQ(history().savedStates.size(), 504u);
    s->Frame();
    EXPECT_TRUE(Rewind::canRewind);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(s->Undo());
        s->Frame();  // the button comes up between presses
    }
    EXPECT_EQ(history().savedStates.size(), 501u);

    history().Begin();
    EXPECT_FALSE(Rewind::canRewind);
    EXPECT_EQ(history().savedStates.size(), 501u) << "a level start does not clear the history";
    s->Frame();
    EXPECT_TRUE(Rewind::canRewind) << "recomputed each frame";
    history().End();
    EXPECT_TRUE(history().savedStates.empty());
    EXPECT_FALSE(Rewind::canRewind);
}

// An empty history refuses: the refusal sound, no wipe, nothing rebuilt, the settling flag untouched.
TEST_F(UndoHistory, EmptyHistoryRefusesAndChangesNothing) {
    s->Frames(30);  // past the level start, whose first moments are silent
    GameObject* before = crate();
    s->ClearSounds();
    EXPECT_FALSE(s->Undo());
    EXPECT_EQ(s->CountSound("failed"), 1);
    EXPECT_EQ(s->CountSound("blockPush"), 0);
    EXPECT_EQ(crate(), before) << "the blocks are not rebuilt";
    EXPECT_FALSE(Rewind::isUndoing);
    EXPECT_EQ(Rewind::previousUndoFrame, 0);
    EXPECT_FALSE(s->WipeShown());
    EXPECT_TRUE(s->Find("Hint")->activeSelf());
}

// The settling flag is raised in the frame of a restore, stays up through the next and is lowered at the
// start of the history's update two frames later. Two undos in consecutive frames keep it up until two
// frames after the second; the hint that undo switches off goes at the first.
TEST_F(UndoHistory, SettlingLastsTwoFramesAfterTheLatestUndo) {
    StandBeforeTheCrate();
    LiftAndPutBack();
    LiftAndPutBack();
    ASSERT_EQ(history().savedStates.size(), 2u);
    s->ClearSounds();
    ASSERT_TRUE(s->Undo());
    const int64_t f = s->frame();
    EXPECT_TRUE(Rewind::isUndoing);
    EXPECT_EQ(Rewind::previousUndoFrame, f);
    EXPECT_EQ(s->CountSound("blockPush"), 1);
    // One action cannot go down in two frames running (the second press merges with the first), so the
    // second undo is made in the next frame, late in it, after the history's own update.
    Engine& e = s->session().engine();
    const int hook = e.AddFrameHook([&](float, float) {
        if (e.time().frameCount == f + 1) history().LoadState();
    });
    s->Frame();
    e.RemoveFrameHook(hook);
    EXPECT_EQ(history().savedStates.size(), 0u);
    EXPECT_EQ(Rewind::previousUndoFrame, f + 1);
    EXPECT_FALSE(s->Find("Hint") && s->Find("Hint")->activeInHierarchy()) << "switched off by the undo";
    s->Frame();  // f + 2
    EXPECT_TRUE(Rewind::isUndoing);
    s->Frame();  // f + 3: two frames after the second undo
    EXPECT_FALSE(Rewind::isUndoing);
}

// "Undo" comes from the keyboard (Z, Backspace), a controller (B) and the on-screen button, and the
// shipped bindings file binds it on both the keyboard and the controller.
TEST_F(UndoHistory, UndoFromEveryDevice) {
    const BindingSet shipped = LoadBindings(DefaultBindingsPath(PELLIMOR_SOURCE_ASSETS), content.dir() + "/no-user");
    bool key = false, button = false;
    for (const Binding& b : shipped.Get(kPlayerZero, Action::Undo)) (b.IsController() ? button : key) = true;
    EXPECT_TRUE(key) << "Undo has a key";
    EXPECT_TRUE(button) << "Undo has a controller button";
    s->session().input().SetBindings(shipped);

    StandBeforeTheCrate();
    for (int i = 0; i < 4; ++i) LiftAndPutBack();
    ASSERT_EQ(history().savedStates.size(), 4u);
    InputDevices& d = s->session().input().devices();
    d.OnControllerAdded(7, "pad");
    const std::function<void(bool)> presses[] = {
        [&](bool down) { d.OnKey(Key::Z, down); },
        [&](bool down) { d.OnKey(Key::Backspace, down); },
        [&](bool down) { d.OnControllerButton(7, GamepadButton::B, down); },
        [&](bool down) {
            if (down) s->Press(Action::Undo);
        },
    };
    size_t left = 4;
    for (auto& press : presses) {
        press(true);
        s->Frame();
        press(false);
        s->Frames(3);
        EXPECT_EQ(history().savedStates.size(), --left);
    }
}

// The robot's facing comes back: vertical when the recorded facing's vertical part exceeds 0.1 in size,
// otherwise sideways by the sign of its horizontal part.
TEST_F(UndoHistory, FacingIsRestoredVerticalOnlyBeyondATenth) {
    struct Case {
        Vec3 recorded;
        Vec3 restored;
    };
    const Case cases[] = {
        {{0, 0.11f, 0}, {0, 1, 0}}, {{-1, 0, 0}, {-1, 0, 0}},  {{0, -0.5f, 0}, {0, -1, 0}},
        {{0, 0.1f, 0}, {1, 0, 0}},  {{0, -0.1f, 0}, {1, 0, 0}}, {{-0.3f, -0.1f, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        history().SaveState();
        history().savedStates.back().playerDir = c.recorded;
        ASSERT_TRUE(s->Undo());
        s->Frames(2);
        EXPECT_EQ(s->carry()->direction, c.restored) << "recorded (" << c.recorded.x << ", " << c.recorded.y << ")";
    }
}

// A snapshot taken while the robot looks up keeps the side it faced: the undo turns it back to that side,
// whichever way it has turned since, and looks up again.
TEST_F(UndoHistory, AnUpwardSnapshotAlsoPutsBackTheSideTheRobotFaced) {
    s->Hold(-1);
    s->Frames(6);
    s->Hold(0, 1);
    s->Frames(10);
    ASSERT_EQ(s->movement()->facing, -1.f);
    ASSERT_EQ(s->carry()->direction, Vec3(0, 1, 0));
    history().SaveState();
    s->Hold(1);
    s->Frames(10);
    s->Hold(0);
    s->Frames(5);
    ASSERT_EQ(s->movement()->facing, 1.f);
    ASSERT_TRUE(s->Undo());
    s->Frames(2);
    EXPECT_EQ(s->movement()->facing, -1.f) << "the side of the snapshot, not the one turned to since";
    EXPECT_EQ(s->carry()->direction, Vec3(0, 1, 0));
}

// The level starts the robot facing right, and so does a restart, whichever way it faced before.
TEST_F(UndoHistory, ARestartFacesTheRobotRightAgain) {
    s->Hold(-1);
    s->Frames(6);
    s->Hold(0);
    s->Frames(5);
    ASSERT_EQ(s->movement()->facing, -1.f);
    ASSERT_EQ(s->carry()->direction, Vec3(-1, 0, 0));
    s->session().engine().FindWithTag("LevelManager")->GetComponent<LevelManager>()->RestartLevel();
    ASSERT_TRUE(s->RunUntil([] { return !LevelManager::isLevelChanging; }, 400));
    s->Frames(30);
    EXPECT_EQ(s->movement()->facing, 1.f);
    EXPECT_EQ(s->carry()->direction, Vec3(1, 0, 0));
    EXPECT_EQ(s->StandingCell(), Vec2i(-10, -2));
}

// A block the robot held when the snapshot was taken (the Atom's snapshot can be taken with a block in
// hand) is rebuilt and lifted again at once, and that lift takes no snapshot of its own.
TEST_F(UndoHistory, CarriedBlockIsPutBackIntoTheRobotsHands) {
    StandBeforeTheCrate();
    s->Press(Action::Use);
    s->Frames(20);
    ASSERT_EQ(s->Robot().carried, "Crate -6,-2");
    history().SaveState();
    ASSERT_EQ(history().savedStates.size(), 2u);
    ASSERT_TRUE(history().savedStates.back().blocks.back().isCarried);
    ASSERT_TRUE(s->WalkTo(-4));
    s->Press(Action::Use);
    s->Frames(20);
    ASSERT_EQ(s->Robot().carried, "");

    ASSERT_TRUE(s->Undo());
    EXPECT_EQ(history().savedStates.size(), 1u) << "the lift in the undo took no snapshot";
    EXPECT_EQ(s->Robot().carried, "Crate -6,-2");
    EXPECT_EQ(s->StandingCell(), Vec2i(-8, -2));
    s->Frames(20);
    auto* b = crate()->GetComponent<MovableBlock>();
    EXPECT_TRUE(b->isCarried);
    EXPECT_EQ(Map::instance->GetMovableBlocksAt(Utils::SnapToGridInt(b->targetPos)), nullptr)
        << "a carried block is off the map";
}

// A teleporter whose recorded partner was not rebuilt keeps the pairing its template gives it.
TEST_F(UndoHistory, TeleporterWithoutARebuiltPartnerKeepsItsTemplatePairing) {
    history().SaveState();
    for (Rewind::SavedBlock& b : history().savedStates.back().blocks)
        if (b.name == "Teleporter a") b.behaviourTargetPosition = Vec2i(40, 40);
    ASSERT_TRUE(s->Undo());
    auto* a = s->Find("Teleporter a")->GetComponent<TeleporterBehaviour>();
    auto* b = s->Find("Teleporter b")->GetComponent<TeleporterBehaviour>();
    EXPECT_EQ(a->target.get(), nullptr) << "the template pairs with nothing";
    EXPECT_EQ(b->target.get(), a);
}

// A restart works at any moment of an undo: the level comes back as it began, with the restart as the
// only step in the history, the wipe finishes and hides, and the settling flag goes down.
TEST_F(UndoHistory, RestartInTheMiddleOfAnUndo) {
    const Json initial = BlocksAndMechanisms(s->Dump());
    StandBeforeTheCrate();
    LiftAndPutBack();
    ASSERT_TRUE(s->WalkTo(-2));
    ASSERT_TRUE(s->Undo());
    ASSERT_TRUE(Rewind::isUndoing);
    ASSERT_TRUE(s->WipeShown());
    s->session().engine().FindWithTag("LevelManager")->GetComponent<LevelManager>()->RestartLevel();
    ASSERT_TRUE(s->RunUntil([] { return !LevelManager::isLevelChanging; }, 400));
    s->Frames(30);
    EXPECT_EQ(history().savedStates.size(), 1u) << "the restart is a step of its own";
    EXPECT_TRUE(Rewind::canRewind);
    EXPECT_FALSE(Rewind::isUndoing);
    EXPECT_FALSE(s->WipeShown());
    EXPECT_EQ(s->StandingCell(), Vec2i(-10, -2));
    EXPECT_EQ(Difference(BlocksAndMechanisms(s->Dump()), initial), "");
    EXPECT_TRUE(s->Find("Hint")->activeSelf()) << "the level's hint is back";
}

}  // namespace
}  // namespace pel::test
