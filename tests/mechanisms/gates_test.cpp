// Gates: closed walls that open for the robot, close behind it once it has left, and take pushes and
// refuse drops the way their open or closed element says.
#include <gtest/gtest.h>

#include "beams_mech_world.h"
#include "blocks/gate_behaviour.h"
#include "blocks/movable_block.h"
#include "blocks/presentation/directional_sprites.h"
#include "core/scene2d/particle_emitter.h"
#include "grid/block_map_element_handler.h"
#include "undo/rewind.h"

namespace pel {
namespace {

using test::beams::BeamsWorld;

// Takes a single red gate through switching, pushing, carrying and undoing, and reads its state
// mainly from the obstacle type of its map element: Solid when closed, Blocked when open. Each
// test calls Load first, since the helpers use the gate it finds. Activate and Deactivate only
// switch the gate; the tests step the world before they look at the element, sprite, sounds and
// flashes.
class GateTest : public ::testing::Test {
protected:
    BeamsWorld w{true};
    GateBehaviour* gate = nullptr;
    void Load(const std::string& extra = "") {
        w.LoadLevel({"#..g..#"}, {{'g', "templates/blocks/gate-red", "Gate", Dir::Up, extra}}, {-6, 0});
        gate = w.Get<GateBehaviour>("Gate");
    }
    // Valid only while the gate stands on the grid: a lifted gate has no element, and this would
    // go through a null pointer.
    ObstacleType Obstacle() const { return gate->mapHandler->element()->obstacleType; }
    // Counts pooled flashes lying exactly at the gate's position, without asking whether they are
    // still active. Finished ones therefore add up over a test, but a gate that has moved no
    // longer matches its earlier flashes.
    int Flashes() const {
        int n = 0;
        for (auto& ref : w.pool->pool)
            if (GameObject* o = ref.get(); o && o->GetComponent<PoolObject>()->type == ObjectPool::ObjectType::GateFlash)
                n += o->position() == gate->gameObject()->position();
        return n;
    }
    // The flag is static and would carry over into the next test, silencing its gates.
    void TearDown() override { Rewind::isUndoing = false; }
};

TEST_F(GateTest, AGateThatStartsOffClosesOnItsFirstFrame) {
    Load();
    w.Step(1);
    EXPECT_TRUE(gate->isClosed);
    EXPECT_EQ(Obstacle(), ObstacleType::Solid);
    EXPECT_EQ(gate->block->dirSprites->GetSprites()[2].name, "blocks/gate/red/closed");
    EXPECT_TRUE(gate->sparkParticles->isPlaying());
    EXPECT_EQ(w.CountSound("gateClose"), 1);
    EXPECT_EQ(Flashes(), 1);
}

TEST_F(GateTest, AnOpenGateWaitsForTheRobotToLeaveBeforeItCloses) {
    Load();
    w.Step(1);
    gate->Activate();
    w.Step(1);
    EXPECT_FALSE(gate->isClosed);
    EXPECT_EQ(Obstacle(), ObstacleType::Blocked);
    EXPECT_FALSE(gate->sparkParticles->isPlaying());
    EXPECT_EQ(gate->block->dirSprites->GetSprites()[0].name, "blocks/gate/red/open");
    EXPECT_EQ(w.CountSound("gateOpen"), 1);
    EXPECT_TRUE(w.map->IsBlockPlacementBlockedAt(w.CellOf('g'), nullptr, true)) << "no block may be put in an open gate";

    w.PlaceRobot(w.CellOf('g'));
    gate->Deactivate();
    w.Step(20);
    EXPECT_FALSE(gate->isClosed) << "it never shuts on the robot";
    EXPECT_EQ(Obstacle(), ObstacleType::Blocked);
    EXPECT_EQ(w.CountSound("gateClose"), 1) << "only the first frame's closing so far";

    // Deactivate is not called again: the earlier switch-off is still pending and takes effect
    // once the robot is a cell away.
    w.MoveRobot(w.CellOf('g') + Vec2i(2, 0));
    w.Step(1);
    EXPECT_TRUE(gate->isClosed);
    EXPECT_EQ(Obstacle(), ObstacleType::Solid);
    EXPECT_EQ(w.CountSound("gateClose"), 2);
    EXPECT_EQ(Flashes(), 3) << "closing, opening, closing again";
}

TEST_F(GateTest, AnOpenGateCanBePushedIntoTheRobotAndAClosedOneCannot) {
    // The gate is made pushable so that the first refusal is due to the robot in the next cell,
    // not to a gate that cannot be pushed at all.
    Load("  component MovableBlock\n    isPushable = true\n");
    w.Step(1);
    w.PlaceRobot(w.CellOf('g') + Vec2i(2, 0));
    EXPECT_FALSE(gate->block->Push({1, 0})) << "closed: a solid block is not pushed into the robot";
    gate->Activate();
    w.Step(1);
    ASSERT_EQ(Obstacle(), ObstacleType::Blocked);
    EXPECT_TRUE(gate->block->Push({1, 0}));
    EXPECT_EQ(w.map->GetMapElementPos(gate->mapHandler->element()), w.CellOf('g') + Vec2i(2, 0));
}

TEST_F(GateTest, WhileUndoingAGateOpensAndClosesWithoutFlashOrSound) {
    Load();
    // Set before the first step, so the zero counts below cover the gate's first frame too.
    Rewind::isUndoing = true;
    gate->Activate();
    w.Step(1);
    gate->Deactivate();
    w.Step(1);
    EXPECT_TRUE(gate->isClosed);
    EXPECT_EQ(w.CountSound("gateOpen"), 0);
    EXPECT_EQ(w.CountSound("gateClose"), 0);
    EXPECT_EQ(Flashes(), 0);
}

TEST_F(GateTest, ACarriedGateHasNoElementAndTakesItsTypeAgainWhenPutDown) {
    Load();
    gate->Activate();
    w.Step(1);
    ASSERT_TRUE(gate->block->Lift());
    w.Step(3);
    EXPECT_EQ(gate->mapHandler->element(), nullptr);
    EXPECT_TRUE(gate->isActivated) << "carrying does not switch a gate";
    gate->block->DropTo(w.CellOf('g') + Vec2i(-2, 0));
    w.Step(1);
    // The element is new after the drop, so its type has to be set again from the gate's state,
    // even though nothing switched the gate.
    EXPECT_EQ(Obstacle(), ObstacleType::Blocked) << "still open where it was put down";
}

}  // namespace
}  // namespace pel
