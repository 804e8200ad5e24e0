// Pistons: extending into a free cell, pushing what is in the way, waiting for the robot, the arm as a
// solid floor, forced extension, contraction, and pushing a piston whose arm is out.
#include <gtest/gtest.h>

#include "beams_mech_world.h"
#include "blocks/movable_block.h"
#include "blocks/piston_behaviour.h"
#include "core/engine.h"
#include "grid/block_map_element_handler.h"

namespace pel {
namespace {

using test::beams::BeamsWorld;
using test::beams::Piece;

// In a row, the letter p stands for this piston. Load looks it up by the name Piston, and Front
// relies on its facing right.
const Piece kPistonRight{'p', "templates/blocks/piston", "Piston", Dir::Right};

// Load has to run first in a test, because piston is null until then and the other helpers read
// the level it builds.
class PistonTest : public ::testing::Test {
protected:
    BeamsWorld w;
    PistonBehaviour* piston = nullptr;
    // The list of extra pieces is taken by value, so adding the piston to it leaves the caller's
    // list alone. The two frames at the end are all the time the piston gets to sign up as a red
    // target before a test switches it.
    void Load(const std::string& row, std::vector<Piece> more = {}) {
        more.insert(more.begin(), kPistonRight);
        w.LoadLevel({row}, more, {-10, 0});
        piston = w.Get<PistonBehaviour>("Piston");
        w.Step(2);
    }
    // Cells are two units apart. CellOf gives the cell where the letter was drawn, so this stays
    // the piston's first front cell even after the block has been pushed or dropped elsewhere.
    Vec2i Front() const { return w.CellOf('p') + Vec2i(2, 0); }
    // This is a toggle: the first call in a test switches the red targets on, the next one
    // switches them off.
    void RedFlip() { w.targets->ToggleColor(ActivatorType::RED); }
    // Half a second of frames, enough for the drawn arm to reach its end position. The map element
    // changes sooner, so tests of the grid alone need only a frame or so.
    void Settle() { w.Step(int(0.5f / BeamsWorld::kDt)); }
    // Valid only while the arm has an element on the map, so tests establish that the pointer is
    // not null before they compare cells.
    Vec2i ExtenderCell() const { return w.map->GetMapElementPos(piston->extenderElement); }
};

TEST_F(PistonTest, SwitchedOnItExtendsOnceIntoAFreeCell) {
    Load("#..p....#");
    ASSERT_EQ(w.targets->GetTargets(ActivatorType::RED).size(), 1u) << "the piston is a red target";
    RedFlip();
    w.Step(1);
    ASSERT_NE(piston->extenderElement, nullptr);
    EXPECT_EQ(ExtenderCell(), Front());
    EXPECT_EQ(piston->extenderElement->obstacleType, ObstacleType::Solid);
    EXPECT_TRUE(piston->extenderElement->isMovable);
    EXPECT_TRUE(w.map->IsMapSolidAt(Front())) << "the robot can stand on the arm";
    EXPECT_TRUE(w.map->IsBlockPlacementBlockedAt(Front(), nullptr, true)) << "no block can be put on it";
    Settle();
    EXPECT_TRUE(piston->isExtended);
    // The head stands one whole cell out, the middle part a quarter of that, and the middle keeps
    // its depth of 0.1 whether the arm is out or in.
    EXPECT_EQ(piston->extenderTop->transform().localPosition(), Vec3(2, 0, 0));
    EXPECT_EQ(piston->extenderMiddle->transform().localPosition(), Vec3(0.5f, 0, 0.1f));
    EXPECT_EQ(w.CountSound("gateOpen"), 1) << "extended once, held every frame after";

    RedFlip();
    w.Step(1);
    // The cell is free one frame after switching off, while the drawn head still has to travel
    // back; isExtended is therefore checked only after settling.
    EXPECT_EQ(piston->extenderElement, nullptr);
    EXPECT_FALSE(w.map->IsMapSolidAt(Front()));
    EXPECT_EQ(w.CountSound("gateClose"), 1);
    Settle();
    EXPECT_FALSE(piston->isExtended);
    EXPECT_EQ(piston->extenderTop->transform().localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(piston->extenderMiddle->transform().localPosition(), Vec3(0, 0, 0.1f));
}

// The arm is out when the head stands outside the block's cell, not while the whole block glides to a new
// cell with its arm in: the undo history saves this flag and would push the arm out on a restore.
TEST_F(PistonTest, AContractedPistonGlidingToANewCellIsNotExtended) {
    Load("#..p....#");
    ASSERT_TRUE(piston->block->Push({1, 0}));
    for (int i = 0; i < 20; ++i) {
        w.Step(1);
        ASSERT_FALSE(piston->isExtended) << "frame " << i << " of the glide";
    }
    EXPECT_EQ(piston->extenderElement, nullptr);
}

TEST_F(PistonTest, TheRobotInFrontHoldsItBackUntilItLeaves) {
    Load("#..p....#");
    w.PlaceRobot(Front());
    RedFlip();
    w.Step(20);
    EXPECT_EQ(piston->extenderElement, nullptr);
    EXPECT_FALSE(piston->isExtended);
    EXPECT_EQ(w.CountSound("gateOpen"), 0);
    w.RemoveRobot();
    // There is no second flip: the piston stayed switched on and tries again each frame, so one
    // frame after the robot has gone is enough.
    w.Step(1);
    EXPECT_NE(piston->extenderElement, nullptr);
}

TEST_F(PistonTest, ABlockInTheWayIsPushedAndTheArmFollowsOnALaterFrame) {
    Load("#..pb...#", {{'b', "test/basic", "Box"}});
    auto* box = w.Get<MovableBlock>("Box");
    RedFlip();
    w.Step(1);
    // The box glides to its new cell, so the test reads its target, which already names the cell
    // where it will end.
    EXPECT_EQ(Utils::SnapToGridInt(box->targetPos), Front() + Vec2i(2, 0)) << "pushed one cell";
    ASSERT_TRUE(w.StepUntil([&] { return piston->extenderElement != nullptr; }, 5));
    EXPECT_EQ(ExtenderCell(), Front());
    Settle();
    EXPECT_EQ(Utils::SnapToGridInt(box->targetPos), Front() + Vec2i(2, 0)) << "pushed only once";
    EXPECT_EQ(w.CountSound("blockPush"), 1);
}

TEST_F(PistonTest, ARowOfBlocksHoldsItBackWhileItKeepsTrying) {
    Load("#..pbc#", {{'b', "test/basic", "Near"}, {'c', "test/basic", "Far"}});
    auto* near = w.Get<MovableBlock>("Near");
    RedFlip();
    w.Step(10);
    EXPECT_EQ(piston->extenderElement, nullptr) << "the near block cannot move into the far one";
    EXPECT_EQ(Utils::SnapToGridInt(near->targetPos), Front());
    // Lifting the far block empties the cell two units past the front, which is the one the near
    // block needs.
    ASSERT_TRUE(w.Get<MovableBlock>("Far")->Lift());
    Settle();
    EXPECT_EQ(Utils::SnapToGridInt(near->targetPos), Front() + Vec2i(2, 0)) << "the way is clear: push, then extend";
    ASSERT_NE(piston->extenderElement, nullptr);
    EXPECT_EQ(ExtenderCell(), Front());
}

TEST_F(PistonTest, APistonPushesAnotherWhoseArmMovesAlong) {
    Load("#..pq...#", {{'q', "templates/blocks/piston", "Second", Dir::Right}});
    auto* second = w.Get<PistonBehaviour>("Second");
    // Both pistons come from the same template and are red targets, so this one flip switches on
    // the pair.
    RedFlip();
    Settle();
    EXPECT_EQ(Utils::SnapToGridInt(second->block->targetPos), Front() + Vec2i(2, 0));
    ASSERT_NE(second->extenderElement, nullptr);
    EXPECT_EQ(w.map->GetMapElementPos(second->extenderElement), Front() + Vec2i(4, 0)) << "the arm moved with it";
    ASSERT_NE(piston->extenderElement, nullptr);
    EXPECT_EQ(ExtenderCell(), Front());
}

TEST_F(PistonTest, WithItsArmOutItIsPushedOnlyWhereTheArmCanGoToo) {
    Load("#..p.b..#", {{'b', "test/basic", "Box"}});
    RedFlip();
    Settle();
    ASSERT_NE(piston->extenderElement, nullptr);
    // Counted from the piston's cell, the arm is at 2 and the box at 4. A push to the right would
    // bring the block to 2 and the arm to 4, so it is refused.
    EXPECT_FALSE(piston->block->Push({1, 0})) << "the box stands where the arm would go";
    EXPECT_TRUE(piston->block->Push({-1, 0})) << "backwards the arm moves into the piston's own cell";
    w.Step(1);
    EXPECT_EQ(ExtenderCell(), w.CellOf('p')) << "the arm's cell follows the block";
}

TEST_F(PistonTest, AForcedExtensionGoesOutEvenIntoAnOccupiedCellAndSilently) {
    Load("#..pb...#", {{'b', "test/basic", "Box"}});
    piston->Activate();
    // No frame runs between this call and the checks below: a forced extension sets the flag and
    // places the element at once.
    piston->Extend(true);
    EXPECT_TRUE(piston->isExtended);
    ASSERT_NE(piston->extenderElement, nullptr);
    EXPECT_EQ(ExtenderCell(), Front()) << "the arm takes its cell even with the box still in it";
    Settle();
    EXPECT_EQ(w.CountSound("gateOpen"), 0);
    EXPECT_TRUE(piston->isExtended);
    EXPECT_EQ(piston->extenderTop->transform().localPosition(), Vec3(2, 0, 0));
    // Switched on, the piston then clears its arm's cell of the box the way it always pushes.
    EXPECT_EQ(Utils::SnapToGridInt(w.Get<MovableBlock>("Box")->targetPos), Front() + Vec2i(2, 0));
    EXPECT_EQ(w.CountSound("blockPush"), 1);
}

TEST_F(PistonTest, SwitchingOffAPistonThatNeverExtendedStillSoundsTheContraction) {
    Load("#..p#");
    piston->Activate();
    w.Step(5);
    ASSERT_EQ(piston->extenderElement, nullptr) << "a wall in front";
    piston->Deactivate();
    w.Step(1);
    // The sound belongs to switching off, not to an arm coming in.
    EXPECT_EQ(w.CountSound("gateClose"), 1);
}

TEST_F(PistonTest, ALiftedPistonDropsItsArmElementAndPutsItBackAfterTheDrop) {
    Load("#..p.....#");
    RedFlip();
    Settle();
    ASSERT_TRUE(piston->block->Lift());
    w.Step(3);
    EXPECT_FALSE(w.map->IsMapSolidAt(Front())) << "a lift takes the arm off the map with the block";
    piston->block->DropTo(w.CellOf('p') + Vec2i(4, 0));
    w.Step(2);
    ASSERT_NE(piston->extenderElement, nullptr);
    // The block lands 4 units right of its drawn cell and is still switched on, so the arm comes
    // out one cell further, at 6.
    EXPECT_EQ(ExtenderCell(), w.CellOf('p') + Vec2i(6, 0));
}

}  // namespace
}  // namespace pel
