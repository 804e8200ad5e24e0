// The headless state dump shows where the robot is, how it stands and what it carries, and where every
// block is heading.
#include <gtest/gtest.h>

#include "blocks/block_behaviour.h"
#include "core/dump.h"
#include "player/play_world.h"

namespace pel::test {
namespace {

// Walks the objects in dump order and returns the fields of the first match on both object name
// and component type. An object with the right name but without that component does not end the
// search. The result points into `dump`, so the dump must outlive it; null means no match, which
// is why callers assert before dereferencing.
const Json* Component(const Json& dump, const std::string& object, const std::string& type) {
    for (auto& o : dump["objects"])
        if (o["name"] == object)
            for (auto& c : o["components"])
                if (c["type"] == type) return &c["fields"];
    return nullptr;
}

TEST(PlayDumpTest, TheDumpShowsTheRobotAndTheBlocks) {
    // The first row is y 4 and cells are 2 wide, so the robot is at x -2 and the blocks at x 0 and
    // 6. The gate's cell, x 8, is free.
    PlayWorld w({"#...........#", "#...........#", "#...RB..B...#", "#############"}, {-10, 4}, {}, R"(object Gate
  at (8, 0)
  component MovableBlock
    blockType = Gate
    dir = Left
  component BlockMapElementHandler
    type = Solid
  component MovableBlockBehaviour
    isActivated = true
)");
    const float dt = 1.f / 60;
    w.Frames(3, dt);
    w.PressUse();
    w.Frame(dt);
    ASSERT_NE(w.carry->carriedBlock.get(), nullptr);
    // Taken after the lift, so the dump has to show the block in hand.
    const Json d = DumpEngineState();

    const Json* m = Component(d, "Player", "Movement");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ((*m)["facing"], 0) << "the robot has not turned yet (0 counts as right)";
    EXPECT_EQ((*m)["isGrounded"], true);
    EXPECT_EQ((*m)["isClimbing"], false);
    EXPECT_EQ((*m)["centerGridPos"], Json::array({-2, 0}));
    const Json* c = Component(d, "Carry", "Carry");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ((*c)["carriedBlock"], "Block 0,0");

    const Json* carried = Component(d, "Block 0,0", "MovableBlock");
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ((*carried)["isCarried"], true);
    EXPECT_EQ((*carried)["blockType"], "Basic");
    EXPECT_EQ((*carried)["dir"], "Right");
    const Json* gate = Component(d, "Gate", "MovableBlock");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ((*gate)["blockType"], "Gate");
    // A block at rest has its own cell as its target.
    EXPECT_EQ((*gate)["targetCell"], Json::array({8, 0}));
    EXPECT_EQ((*gate)["dir"], "Left");
    EXPECT_EQ((*gate)["isCarried"], false);
    const Json* behaviour = Component(d, "Gate", "MovableBlockBehaviour");
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ((*behaviour)["isActivated"], true);
}

}  // namespace
}  // namespace pel::test
