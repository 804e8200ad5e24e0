// Undo across the mechanisms that keep state between blocks: a lock holding a block, a teleporter pair
// and the robot's trip through it, a duplicator with its clone, and the Atom. Small fixture levels
// written by the test and played with the shipped templates and robot.
#include <gtest/gtest.h>

#include "blocks/beam_behaviour.h"
#include "blocks/duplicator_behaviour.h"
#include "blocks/firework_behaviour.h"
#include "blocks/level_exit_behaviour.h"
#include "blocks/lock_arm_behaviour.h"
#include "blocks/movable_block.h"
#include "blocks/piston_behaviour.h"
#include "blocks/teleporter_behaviour.h"
#include "core/engine.h"
#include "grid/map.h"
#include "levels/level_manager.h"
#include "grid/utils.h"
#include "player/carry.h"
#include "player/movement.h"
#include "player/teleport.h"
#include "undo/rewind.h"
#include "undo/undo_session.h"

namespace pel::test {
namespace {

Vec2i CellOf(GameObject* o) {
    if (auto* b = o ? o->GetComponent<MovableBlock>() : nullptr) return Utils::SnapToGridInt(b->targetPos);
    return o ? Utils::SnapToGridInt(o->position()) : Vec2i(999, 999);
}

int CountObjectsWith(Engine& e, const std::string& name) {
    int n = 0;
    for (int i = 0; i < e.sceneCount(); ++i)
        for (auto& o : e.GetSceneAt(i)->objects())
            if (!o->IsDestroyed() && o->name() == name) ++n;
    return n;
}

int CountEffects(EffectType effect) {
    int n = 0;
    for (auto& e : Map::instance->GetAllMapElements()) n += e->effectType == effect;
    return n;
}

// The robot, a crate on its right, and a teleporter pair further on.
const std::vector<std::string> kTeleporterRoom = {
    "#...........#",
    "#...........#",
    "#R.B..a..b..#",
    "#############",
};

class MechanismUndo : public ::testing::Test {
protected:
    FixtureContent content;
    std::unique_ptr<UndoSession> s;

    void Start(const std::vector<std::string>& rows, const std::string& extra = "") {
        content.WriteLevel("fixture", DrawLevel(rows, {-12, 2}) + extra);
        s = std::make_unique<UndoSession>("levels/fixture", content);
        ASSERT_TRUE(s->started());
        s->Frames(5);
    }
    // Walks to the cell centred on x, faces `facing` and lets the robot settle.
    void StandAt(float x, float facing) {
        ASSERT_TRUE(s->WalkTo(x - 0.2f * facing)) << "the robot did not reach x " << x;
        s->Frames(6);
        if (s->carry()->direction.x != facing) {
            s->Hold(facing);
            s->Frames(2);
            s->Hold(0);
        }
        s->Frames(12);
    }
    void Use() {
        s->Press(Action::Use);
        s->Frames(20);
    }
};

// A crate put next to the lock is held: it refuses to be lifted, and the refusal takes no snapshot. The
// undo puts the crate back where it was lifted and rebuilds the lock with its arms open.
TEST_F(MechanismUndo, LockHoldingABlock) {
    Start({"#.........#",
           "#.........#",
           "#R.B.L....#",
           "###########"});
    const Json initial = BlocksAndMechanisms(s->Dump());
    const int lockCells = CountEffects(EffectType::Lock);
    StandAt(-8, 1);
    Use();
    ASSERT_EQ(s->rewind()->savedStates.size(), 1u);
    ASSERT_NE(s->carry()->carriedBlock.get(), nullptr);
    StandAt(-6, 1);
    Use();
    GameObject* crate = s->Find("Crate -6,-2");
    ASSERT_NE(crate, nullptr);
    ASSERT_EQ(CellOf(crate), Vec2i(-4, -2));
    s->Frames(30);
    ASSERT_TRUE(crate->GetComponent<MovableBlock>()->GetIsLocked()) << "the lock holds the crate";

    Use();
    EXPECT_EQ(s->carry()->carriedBlock.get(), nullptr) << "a held block is not lifted";
    EXPECT_EQ(s->rewind()->savedStates.size(), 1u) << "a refused lift takes no snapshot";

    ASSERT_TRUE(s->Undo());
    s->Frames(40);
    EXPECT_EQ(Difference(BlocksAndMechanisms(s->Dump()), initial), "");
    EXPECT_EQ(CountEffects(EffectType::Lock), lockCells) << "the rebuilt lock registers its arm cells once";
    for (LockArmBehaviour* arm : s->Find("Lock")->GetComponentsInChildren<LockArmBehaviour>(true))
        EXPECT_FALSE(arm->isActivated) << arm->gameObject()->name() << " is open again";
}

// Through the teleporter with a crate in hand, and dropped on the far side: the undo brings the robot
// back to where it lifted the crate, the crate back to its cell, and a fresh pair of teleporters that
// point at each other.
TEST_F(MechanismUndo, TripThroughATeleporterPair) {
    Start(kTeleporterRoom);
    const Json initial = BlocksAndMechanisms(s->Dump());
    StandAt(-8, 1);
    const RobotState atLift = s->Robot();
    Use();
    ASSERT_EQ(s->rewind()->savedStates.size(), 1u);
    s->Hold(1);
    ASSERT_TRUE(s->RunUntil([&] { return s->teleport()->isTeleporting; }, 300)) << "the robot never left";
    s->Hold(0);
    ASSERT_TRUE(s->RunUntil([&] { return !s->teleport()->isTeleporting; }, 300));
    s->Frames(20);
    EXPECT_GT(s->player()->position().x, 4) << "the robot arrived at the far teleporter";
    StandAt(8, -1);
    StandAt(8, 1);
    Use();

    ASSERT_TRUE(s->Undo());
    s->Frames(40);
    EXPECT_EQ(s->Robot(), atLift);
    EXPECT_EQ(Difference(BlocksAndMechanisms(s->Dump()), initial), "");
    auto* a = s->Find("Teleporter a")->GetComponent<TeleporterBehaviour>();
    auto* b = s->Find("Teleporter b")->GetComponent<TeleporterBehaviour>();
    EXPECT_EQ(a->target.get(), b);
    EXPECT_EQ(b->target.get(), a);
    EXPECT_EQ(CountObjectsWith(s->session().engine(), "Teleporter a"), 1) << "the old teleporter is gone";
}

// An undo pressed while the robot is in flight between the teleporters puts it down at once, with its
// movement back; a restart in flight brings the level back as it began, and its own undo step puts the
// robot down where the flight was taking it (a teleporter, which may send it on), never in mid-air.
TEST_F(MechanismUndo, UndoAndRestartDuringAFlight) {
    Start(kTeleporterRoom);
    const Json initial = BlocksAndMechanisms(s->Dump());
    StandAt(-8, 1);
    const RobotState atLift = s->Robot();
    Use();
    StandAt(-8, -1);
    Use();  // the crate goes down behind, at -10
    s->Hold(1);
    ASSERT_TRUE(s->RunUntil([&] { return s->teleport()->isTeleporting; }, 300));
    s->Frames(3);
    s->Hold(0);
    ASSERT_TRUE(s->Undo());
    EXPECT_FALSE(s->teleport()->isTeleporting);
    EXPECT_TRUE(s->movement()->canMove);
    s->Frames(30);
    EXPECT_EQ(s->Robot(), atLift);
    EXPECT_EQ(Difference(BlocksAndMechanisms(s->Dump()), initial), "");

    // Now a restart in the middle of a flight.
    s->Hold(1);
    ASSERT_TRUE(s->RunUntil([&] { return s->teleport()->isTeleporting; }, 300));
    s->Hold(0);
    s->Frames(5);
    ASSERT_TRUE(s->teleport()->isTeleporting);
    GameObject* lm = s->session().engine().FindWithTag("LevelManager");
    ASSERT_NE(lm, nullptr);
    lm->GetComponent<LevelManager>()->RestartLevel();
    ASSERT_TRUE(s->RunUntil([] { return !LevelManager::isLevelChanging; }, 400));
    s->Frames(10);
    EXPECT_EQ(s->rewind()->savedStates.size(), 1u) << "the restart is the only step";
    EXPECT_FALSE(s->teleport()->isTeleporting);
    EXPECT_EQ(s->StandingCell(), Vec2i(-10, -2)) << "back at the start";
    EXPECT_EQ(Difference(BlocksAndMechanisms(s->Dump()), initial), "");
    ASSERT_TRUE(s->Undo());
    s->Frames(120);
    EXPECT_FALSE(s->teleport()->isTeleporting);
    const Vec2i landed = s->StandingCell();
    EXPECT_TRUE(landed == Vec2i(0, -2) || landed == Vec2i(6, -2))
        << "at the end of a flight, not in mid-air: (" << landed.x << ", " << landed.y << ")";
}

// An undo rebuilds the teleporters too, and a rebuilt one has not seen the robot arrive: an undo that puts
// the robot back on the teleporter it had arrived at sends it on to the partner, as if it had just walked
// in, while the blocks stay as the snapshot had them. The levels where the robot is shut in with a
// teleporter under its feet rely on this to get out.
TEST_F(MechanismUndo, AnUndoThatPutsTheRobotBackOnATeleporterSendsItOn) {
    Start({"#............#",
           "#............#",
           "#R.a......bB.#",
           "##############"});
    s->Hold(1);
    ASSERT_TRUE(s->RunUntil([&] { return s->teleport()->isTeleporting; }, 300)) << "the robot never left";
    s->Hold(0);
    ASSERT_TRUE(s->RunUntil([&] { return !s->teleport()->isTeleporting; }, 300));
    s->Frames(30);
    ASSERT_EQ(s->StandingCell(), Vec2i(8, -2)) << "arrived at the far teleporter, and it did not send it back";
    s->Frames(60);
    ASSERT_EQ(s->StandingCell(), Vec2i(8, -2)) << "standing still on the partner sends nothing";
    Use();
    ASSERT_NE(s->carry()->carriedBlock.get(), nullptr) << "the crate beside the teleporter is lifted";

    ASSERT_TRUE(s->Undo());
    ASSERT_TRUE(s->RunUntil([&] { return s->teleport()->isTeleporting; }, 120)) << "the rebuilt teleporter never fired";
    ASSERT_TRUE(s->RunUntil([&] { return !s->teleport()->isTeleporting; }, 300));
    s->Frames(30);
    EXPECT_EQ(s->StandingCell(), Vec2i(-6, -2)) << "sent on to the first teleporter";
    EXPECT_EQ(s->carry()->carriedBlock.get(), nullptr);
    GameObject* crate = s->Find("Crate 10,-2");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(CellOf(crate), Vec2i(10, -2)) << "the crate is back where it was lifted from";
}

// A crate on the pad turns the blank into its clone. Lifting the clone and undoing rebuilds the pad, the
// blank and the crate on the pad, and the new pad clones the blank again; one more undo goes back to
// before the crate was lifted, with the blank shown and no clone.
TEST_F(MechanismUndo, DuplicatorCloneIsRebuiltByCloningAgain) {
    Start({"#............#",
           "#............#",
           "#R.B.D....o..#",
           "##############"});
    const Json initial = BlocksAndMechanisms(s->Dump());
    StandAt(-8, 1);
    Use();
    StandAt(-4, 1);
    Use();  // on the pad at -2
    auto duplicator = [&] { return s->Find("Duplicator")->GetComponent<DuplicatorBehaviour>(); };
    ASSERT_TRUE(s->RunUntil([&] { return duplicator()->state == DuplicatorBehaviour::State::CLONES_DONE; }, 300));
    ASSERT_EQ(duplicator()->clones.size(), 1u);
    ASSERT_EQ(CellOf(duplicator()->clones[0].get()), Vec2i(8, -2));

    StandAt(6, 1);
    Use();  // lifts the clone
    ASSERT_EQ(s->rewind()->savedStates.size(), 2u);
    StandAt(6, -1);
    Use();  // and puts it down at 4

    ASSERT_TRUE(s->Undo());
    EXPECT_EQ(CountObjectsWith(s->session().engine(), "Duplicator"), 1) << "the old pad is gone";
    ASSERT_TRUE(s->RunUntil([&] { return duplicator()->state == DuplicatorBehaviour::State::CLONES_DONE; }, 300));
    ASSERT_EQ(duplicator()->blanks.size(), 1u);
    ASSERT_EQ(duplicator()->clones.size(), 1u);
    EXPECT_EQ(CellOf(duplicator()->clones[0].get()), Vec2i(8, -2)) << "cloned again where it was lifted";
    EXPECT_FALSE(duplicator()->blanks[0]->activeSelf()) << "the blank hides under its clone";
    EXPECT_EQ(Map::instance->GetMovableBlocksAt(Vec2i(4, -2)), nullptr) << "nothing left where it was dropped";

    ASSERT_TRUE(s->Undo());
    s->Frames(60);
    EXPECT_EQ(Difference(BlocksAndMechanisms(s->Dump()), initial), "");
    EXPECT_TRUE(duplicator()->clones.empty());
}

// Taking the Atom is one undo step of its own, taken after the pickup: the first undo leaves it taken,
// the second goes back before the lift that came before it, with the Atom on the grid again (once) and
// the exit not collected.
TEST_F(MechanismUndo, AtomTakenIsItsOwnStep) {
    Start({"#..........#",
           "#..........#",
           "#R.B..A...E#",
           "############"});
    const Json initial = BlocksAndMechanisms(s->Dump());
    StandAt(-8, 1);
    Use();
    StandAt(-8, -1);
    Use();
    s->Hold(1);
    auto exit = [&] { return s->Find("Exit")->GetComponent<LevelExitBehaviour>(); };
    ASSERT_TRUE(s->RunUntil([&] { return exit()->isCollectibleCollected; }, 300));
    s->Hold(0);
    s->Frames(5);
    ASSERT_EQ(s->rewind()->savedStates.size(), 2u) << "the pickup pushed a snapshot";
    const Vec2i atomCell = s->StandingCell();
    StandAt(4, 1);

    ASSERT_TRUE(s->Undo());
    s->Frames(10);
    EXPECT_TRUE(exit()->isCollectibleCollected) << "the first undo keeps the Atom taken";
    EXPECT_EQ(s->StandingCell(), atomCell);
    EXPECT_EQ(Map::instance->GetMovableBlocksAt(Vec2i(0, -2)), nullptr);

    ASSERT_TRUE(s->Undo());
    s->Frames(30);
    EXPECT_FALSE(exit()->isCollectibleCollected);
    EXPECT_EQ(CountObjectsWith(s->session().engine(), "Atom"), 1) << "the following Atom goes";
    EXPECT_EQ(Difference(BlocksAndMechanisms(s->Dump()), initial), "");
}

// A block that comes back into the robot's hands with an undo (the Atom taken with it in hand) is in
// the state of a block lifted by hand: its mechanism is off while it is carried, and it comes on again
// when it is put down (the emitter beams again, the firework launches).
struct RestoredInHandCase {
    const char* name;
    char block;
    const char* object;
};

class RestoredInHand : public MechanismUndo, public ::testing::WithParamInterface<RestoredInHandCase> {
protected:
    MovableBlockBehaviour* Mechanism() {
        GameObject* o = s->Find(GetParam().object);
        return o ? o->GetComponent<MovableBlockBehaviour>() : nullptr;
    }
    int RocketsInFlight() {
        auto* f = dynamic_cast<FireworkBehaviour*>(Mechanism());
        int n = 0;
        if (f)
            for (auto& r : f->projectiles) n += r && r->activeSelf();
        return n;
    }
};

TEST_P(RestoredInHand, IsInTheStateOfABlockLiftedByHand) {
    const RestoredInHandCase& c = GetParam();
    Start({"#..........#",
           "#..........#",
           std::string("#R.") + c.block + "..A...E#",
           "############"});
    StandAt(-8, 1);
    Use();
    ASSERT_NE(Mechanism(), nullptr);
    ASSERT_TRUE(Mechanism()->block->isCarried);
    s->Hold(1);
    auto exit = [&] { return s->Find("Exit")->GetComponent<LevelExitBehaviour>(); };
    ASSERT_TRUE(s->RunUntil([&] { return exit()->isCollectibleCollected; }, 300));
    s->Hold(0);
    s->Frames(30);
    ASSERT_EQ(s->rewind()->savedStates.size(), 2u) << "the pickup pushed a snapshot with the block in hand";
    ASSERT_FALSE(Mechanism()->isActivated) << "lifted by hand, the mechanism is off";
    const int byHandBeams = CountEffects(EffectType::Beam);

    ASSERT_TRUE(s->Undo());
    s->Frames(30);
    MovableBlockBehaviour* m = Mechanism();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->block->isCarried) << "the undo put the block back in hand";
    EXPECT_FALSE(m->isActivated) << "restored in hand, the mechanism is off as well";
    EXPECT_TRUE(m->wasCarrying);
    EXPECT_EQ(CountEffects(EffectType::Beam), byHandBeams) << "no beam runs from the robot's hands";

    StandAt(0, -1);
    const int rocketsBefore = RocketsInFlight();
    Use();  // down in front of the robot
    ASSERT_FALSE(Mechanism()->block->isCarried);
    EXPECT_TRUE(Mechanism()->isActivated) << "put down, the mechanism is on again";
    if (c.block == 'F') {
        EXPECT_GT(RocketsInFlight(), rocketsBefore) << "the firework launches when put down";
    }
    if (c.block == 'M') {
        EXPECT_GT(CountEffects(EffectType::Beam), 0) << "the emitter beams again";
    }
}

// A switched-on piston lifted by hand keeps its arm in while carried: the arm has no cell to fill. One
// that an undo puts back into the hands is the same, and its arm comes out once it is put down.
TEST_F(MechanismUndo, SwitchedOnPistonRestoredInHandKeepsItsArmIn) {
    Start({"#..........#",
           "#..........#",
           "#R.P..A...E#",
           "############"});
    auto piston = [&] { return s->Find("Piston")->GetComponent<PistonBehaviour>(); };
    // A carried block has no element in the map; a piston put down has its own cell and its arm's.
    auto cellsHeld = [&] {
        int n = 0;
        for (auto& e : Map::instance->GetAllMapElements()) n += e->source.get() == piston()->gameObject();
        return n;
    };
    piston()->Activate();
    StandAt(-8, 1);
    Use();
    ASSERT_TRUE(piston()->block->isCarried);
    ASSERT_EQ(cellsHeld(), 0);
    s->Hold(1);
    auto exit = [&] { return s->Find("Exit")->GetComponent<LevelExitBehaviour>(); };
    ASSERT_TRUE(s->RunUntil([&] { return exit()->isCollectibleCollected; }, 300));
    s->Hold(0);
    s->Frames(30);
    ASSERT_TRUE(piston()->isActivated);
    ASSERT_EQ(cellsHeld(), 0) << "lifted by hand, the arm fills no cell";

    ASSERT_TRUE(s->Undo());
    s->Frames(30);
    ASSERT_TRUE(piston()->block->isCarried);
    EXPECT_TRUE(piston()->isActivated);
    EXPECT_EQ(cellsHeld(), 0) << "restored in hand, the arm fills no cell either";

    StandAt(0, -1);
    Use();  // down in front of the robot, facing left: the arm has the free cell beyond
    ASSERT_FALSE(piston()->block->isCarried);
    s->Frames(30);
    EXPECT_EQ(cellsHeld(), 2) << "put down, the switched-on piston extends";
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoredInHand,
                         ::testing::Values(RestoredInHandCase{"BeamEmitter", 'M', "Beam"},
                                           RestoredInHandCase{"Firework", 'F', "Firework"}),
                         [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace pel::test
