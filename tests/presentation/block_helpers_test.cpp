// Attachments that follow a block: turning with it, and decorations that go away for good.
#include <gtest/gtest.h>

#include "blocks/block_behaviour.h"
#include "blocks/movable_block.h"
#include "blocks/presentation/align_to_block.h"
#include "blocks/presentation/disable_on_player_enter.h"
#include "blocks/presentation/disable_target_when_carried.h"
#include "environment/fx_test_world.h"
#include "grid/map.h"

namespace pel {
namespace {

// Angles run counter-clockwise from Up at 0, so Left is 90 and Right is 270 rather than -90. The
// comparison is exact, so an equivalent angle in another form would fail.
TEST(AlignToBlock, AnAttachmentTurnsWithItsBlocksFacing) {
    test::FxWorld fx;
    GameObject* root = fx.Object("Beam Block", {0, -4, 0});
    auto* block = root->AddComponent<MovableBlock>();
    GameObject* emitter = fx.Object("Emitter", {0, -4, 0}, root);
    auto* align = emitter->AddComponent<AlignToBlock>();
    EXPECT_EQ(align->block.get(), block) << "the parent's block when none is set";
    const std::pair<Dir, float> cases[] = {{Dir::Up, 0}, {Dir::Right, 270}, {Dir::Down, 180}, {Dir::Left, 90}};
    for (auto [dir, angle] : cases) {
        // The turn reaches the attachment during the following step, which is why each case steps
        // before it reads the rotation.
        block->Turn(dir);
        fx.Step();
        EXPECT_EQ(emitter->transform().localRotationZ(), angle) << EnumToString(dir);
    }

    GameObject* other = fx.Object("Other Block", {4, -4, 0});
    auto* otherBlock = other->AddComponent<MovableBlock>();
    otherBlock->dir = Dir::Left;
    align->block = otherBlock;
    fx.Step();
    EXPECT_EQ(emitter->transform().localRotationZ(), 90.f) << "an authored block wins";
}

class DecorationTest : public ::testing::Test {
protected:
    // The root stays inactive until the target and the flag are set, so activation sees the
    // finished setup. The flag chooses whether the behaviour's activation also removes the
    // decoration.
    void Make(bool onActivate) {
        root = fx.Inactive("Atom", {2, -4, 0});
        block = root->AddComponent<MovableBlock>();
        behaviour = root->AddComponent<BlockBehaviour>();
        decoration = fx.Object("Sparkles", {2, -4, 0}, root);
        auto* d = root->AddComponent<DisableTargetWhenCarried>();
        d->target = decoration;
        d->disableTargetOnActivate = onActivate;
        root->SetActive(true);
    }
    test::FxWorld fx;
    GameObject* root = nullptr;
    MovableBlock* block = nullptr;
    BlockBehaviour* behaviour = nullptr;
    GameObject* decoration = nullptr;
};

// Activation comes first and must change nothing with the flag off; only then is the block
// carried. Putting it down again and stepping three frames shows that the removal is not undone.
TEST_F(DecorationTest, CarryingTheBlockRemovesTheDecorationForGood) {
    Make(false);
    fx.Step(2);
    EXPECT_TRUE(decoration->activeSelf());
    behaviour->isActivated = true;
    fx.Step();
    EXPECT_TRUE(decoration->activeSelf()) << "activation counts only when asked for";
    block->isCarried = true;
    fx.Step();
    EXPECT_FALSE(decoration->activeSelf());
    block->isCarried = false;
    fx.Step(3);
    EXPECT_FALSE(decoration->activeSelf()) << "never brought back";
}

// The block is never carried here, so activation alone must remove the decoration, and switching
// the behaviour off must not restore it.
TEST_F(DecorationTest, WithDisableTargetOnActivateSwitchingTheBehaviourOnRemovesItToo) {
    Make(true);
    fx.Step();
    EXPECT_TRUE(decoration->activeSelf());
    behaviour->isActivated = true;
    fx.Step();
    EXPECT_FALSE(decoration->activeSelf());
    behaviour->isActivated = false;
    fx.Step();
    EXPECT_FALSE(decoration->activeSelf());
}

TEST(DisableOnPlayerEnter, ADecorationGoesAwayWhenThePlayerIsInItsCell) {
    test::FxWorld fx;
    auto* map = fx.Object("Grid")->AddComponent<Map>();
    map->waterW = -2;
    GameObject* player = fx.Object("Robot", {4, -5, 0});
    // Cells are 2 units wide with even centres, so 4.6 snaps to 4 and -3.2 to -4. The off-centre
    // position shows that the decoration's cell is compared, not its exact position.
    GameObject* here = fx.Object("Grass Here", {4.6f, -3.2f, 0});  // in cell (4, -4)
    here->AddComponent<DisableOnPlayerEnter>();
    GameObject* there = fx.Object("Grass There", {6, -4, 0});
    there->AddComponent<DisableOnPlayerEnter>();
    fx.Step(2);
    EXPECT_TRUE(here->activeSelf());
    // The Robot object has existed for two frames by now without effect. What counts is the Player
    // element registered in the map, not the object's transform.
    auto element = map->AddMapElement(player, Vec2i(4, -4), ObstacleType::Player, EffectType::None);
    fx.Step();
    EXPECT_FALSE(here->activeSelf());
    EXPECT_TRUE(there->activeSelf()) << "only the player's own cell";
    // Moves only the map element; the Robot's transform stays put, and the second decoration still
    // goes.
    map->SetMapElementPos(element, Vec2i(6, -4));
    fx.Step();
    EXPECT_FALSE(there->activeSelf());
}

}  // namespace
}  // namespace pel
