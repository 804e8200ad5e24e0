// Lifting, carrying, turning and dropping blocks, played through the input.
#include <cmath>

#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/scene2d/animation_controller.h"
#include "core/scene2d/sprite_renderer.h"
#include "environment/panel_flash.h"
#include "grid/block_map_element_handler.h"
#include "player/carry_selector.h"
#include "player/player_input.h"
#include "player/play_world.h"
#include "player/teleport.h"

namespace pel::test {
namespace {

// The robot at x -2 on the floor (top at y -1), a block on its right at x 0, and at x -4 a cell outside
// the placement area.
const std::vector<std::string> kRoom = {
    "#...........#",  // y 6
    "#...........#",  // y 4
    "#...........#",  // y 2
    "#.. RB......#",  // y 0
    "#############",  // y -2
};

struct Order {
    float dt;
    bool reversed;
};

class CarryScenario : public ::testing::TestWithParam<Order> {
protected:
    void SetUp() override {
        w = std::make_unique<PlayWorld>(kRoom);
        w->engine().SetReverseUpdateOrder(GetParam().reversed);
        dt = GetParam().dt;
        w->Run(0.2f, dt);
        block = w->BlockStartingAt({0, 0});
        ASSERT_NE(block, nullptr);
    }
    // A press seen on the next frame, then a few frames to settle.
    void Use() {
        w->PressUse();
        w->Frame(dt);
    }
    // A tap that turns a standing robot without walking (controller mode).
    void TapTurn(float direction) {
        w->Hold(direction);
        w->Frames(2, dt);
        w->Hold(0);
        w->Frames(3, dt);
    }
    std::unique_ptr<PlayWorld> w;
    MovableBlock* block = nullptr;
    float dt = 0;
};

// The tests below play at 60 frames a second.
constexpr float kDt = 1.f / 60;
// Lets the robot come to rest at its start.
void Settle(PlayWorld& w) { w.Run(0.2f, kDt); }
// A "Use" press seen on the next frame.
void Use(PlayWorld& w) {
    w.PressUse();
    w.Frame(kDt);
}
// The same, with only the sounds of that frame noted.
void UseHearing(PlayWorld& w) {
    w.ClearSounds();
    Use(w);
}

// A map effect over the block's cell (x 0), from an object of its own made outside the level.
GameObject* PutEffect(PlayWorld& w, const std::string& name, EffectType effect) {
    GameObject* o = w.engine().CreateObject(name);
    w.map->AddMapElement(o, Vec2i(0, 0), ObstacleType::None, effect);
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    FrameRatesAndOrders, CarryScenario,
    ::testing::Values(Order{1.f / 60, false}, Order{1.f / 144, false}, Order{1.f / 60, true}, Order{1.f / 144, true}),
    [](const auto& p) {
        return std::to_string(int(std::lround(1 / p.param.dt))) + "fps" + (p.param.reversed ? "Reversed" : "");
    });

TEST_P(CarryScenario, TheMarkerShowsBlueOverTheBlockInFront) {
    CarrySelector* s = w->ActiveSelector();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->direction, Dir::Right);
    EXPECT_EQ(s->liftPos, Vec2i(0, 0));
    EXPECT_EQ(s->liftableBlock.get(), block->gameObject());
    EXPECT_TRUE(s->GetComponent<SpriteRenderer>()->enabled());
    EXPECT_EQ(s->GetComponent<AnimationController>()->currentState(), "Selector");
    EXPECT_TRUE(CarrySelector::canLiftOrDrop);
    for (CarrySelector* other : w->selectors) {
        if (other != s) {
            EXPECT_FALSE(other->GetComponent<SpriteRenderer>()->enabled()) << other->gameObject()->name();
        }
    }
}

TEST_P(CarryScenario, LiftingTurningAndDroppingMovesTheBlock) {
    Use();
    ASSERT_EQ(w->carry->carriedBlock.get(), block->gameObject());
    EXPECT_TRUE(block->isCarried);
    EXPECT_EQ(block->GetComponent<BlockMapElementHandler>()->element(), nullptr);
    EXPECT_FALSE(w->map->IsMapSolidAt(Vec2i(0, 0))) << "a carried block leaves the map";
    EXPECT_TRUE(w->Played("blockLift"));
    w->Run(0.5f, dt);
    // Hovering in front of the robot.
    EXPECT_NEAR(block->position().x, -2 + 1 + 0.8f, 0.05f);
    EXPECT_TRUE(block->isMoving);

    TapTurn(-1);
    EXPECT_EQ(w->movement->facing, -1);
    EXPECT_EQ(block->dir, Dir::Left) << "the block turns with the robot";
    w->Run(0.5f, dt);
    EXPECT_NEAR(block->position().x, -2 - 1 - 0.8f, 0.05f);

    // Back to the right and one cell further: the block lands one cell from where it stood.
    TapTurn(1);
    w->Hold(1);
    for (int i = 0; i < 200 && w->Feet().x < -0.2f; ++i) w->Frame(dt);
    w->Hold(0);
    w->Run(0.3f, dt);
    ASSERT_EQ(w->StandingCell(), Vec2i(0, 0)) << "the robot walked into the block's old cell";
    w->ClearSounds();
    Use();
    EXPECT_EQ(w->carry->carriedBlock.get(), nullptr);
    EXPECT_FALSE(block->isCarried);
    EXPECT_EQ(w->Cell(block), Vec2i(2, 0));
    EXPECT_EQ(block->dir, Dir::Right);
    EXPECT_TRUE(w->Played("blockDrop"));
    EXPECT_EQ(w->carry->droppedBlockPosition, Vec2i(2, 0));
    w->Run(0.6f, dt);
    EXPECT_FALSE(block->isMoving);
    EXPECT_NEAR(block->position().x, 2, 0.5f);
    EXPECT_EQ(w->map->GetMovableBlocksAt(Vec2i(2, 0)), block);
}

TEST_P(CarryScenario, ADropOutsideThePlacementAreaIsRefusedAndFlashesThePanels) {
    Use();
    ASSERT_TRUE(block->isCarried);
    TapTurn(-1);
    CarrySelector* s = w->ActiveSelector();
    EXPECT_EQ(s->liftPos, Vec2i(-4, 0));
    EXPECT_FALSE(s->GetComponent<SpriteRenderer>()->enabled()) << "no marker outside the placement area";
    w->ClearSounds();
    Use();
    EXPECT_EQ(w->carry->carriedBlock.get(), block->gameObject()) << "the block stays in hand";
    EXPECT_TRUE(block->isShaking);
    EXPECT_TRUE(w->Played("failed"));
    EXPECT_FALSE(w->Played("blockDrop"));
    auto* flash = w->engine().FindByName("Panel Flash")->GetComponent<PanelFlash>();
    EXPECT_EQ(flash->currentCount, flash->flashCount);
}

TEST_P(CarryScenario, TheFrameAfterATurnRefusesTheDrop) {
    Use();
    ASSERT_TRUE(block->isCarried);
    w->Run(0.3f, dt);
    w->Hold(0, -1);  // look down: the cell below is solid ground, but that is not the point here
    w->Frame(dt);
    w->Hold(0, 1);   // and straight up again
    w->Frame(dt);
    w->Hold(0);
    w->ClearSounds();
    Use();
    EXPECT_TRUE(block->isCarried);
    EXPECT_TRUE(w->Played("failed"));
    // Two steady frames later the same press works.
    w->Frames(2, dt);
    Use();
    EXPECT_FALSE(block->isCarried);
    EXPECT_EQ(w->Cell(block), Vec2i(-2, 2));
}

TEST_P(CarryScenario, DroppingIntoTheRobotsOwnCellPushesTheRobotBack) {
    Use();
    ASSERT_TRUE(block->isCarried);
    // The robot in the left half of its cell, facing right: the right selector aims at its own cell.
    w->player->SetPosition({-2.7f, w->Feet().y, 0});
    w->Frames(4, dt);
    ASSERT_EQ(w->ActiveSelector()->liftPos, Vec2i(-2, 0));
    Use();
    ASSERT_FALSE(block->isCarried);
    EXPECT_EQ(w->Cell(block), Vec2i(-2, 0));
    w->Run(0.5f, dt);
    EXPECT_LE(w->Feet().x + 0.4f, -3 + 1e-3) << "the robot stepped out of the block's cell";
    EXPECT_EQ(w->StandingCell(), Vec2i(-4, 0));
    EXPECT_FALSE(w->movement->isOverlapping);
}

// With the pointer in charge the robot at rest is centred in its cell every frame. That centring must not
// pull it back into the block it has just put into its own cell: it steps out as with the keys.
TEST(CarryTest, DroppingIntoTheOwnCellWithThePointerInChargeStepsOut) {
    for (const float startX : {-2.7f, -2.6f}) {
        SCOPED_TRACE(startX);
        PlayWorld w(kRoom);
        Settle(w);
        Use(w);
        ASSERT_NE(w.carry->carriedBlock.get(), nullptr);
        w.player->SetPosition({startX, w.Feet().y, 0});
        w.Frames(4, kDt);
        ASSERT_EQ(w.ActiveSelector()->liftPos, Vec2i(-2, 0));
        PlayerInput::inputMode = PlayerInput::InputMode::MOUSE;
        Use(w);
        ASSERT_EQ(w.carry->carriedBlock.get(), nullptr);
        w.Run(1.0f, kDt);
        EXPECT_EQ(w.StandingCell(), Vec2i(-4, 0));
        EXPECT_FALSE(w.movement->isOverlapping) << "robot at x " << w.Feet().x;
    }
}

// A robot that lands against a wall in the same frame as it puts a block into its own cell stands in the
// half of the cell next to the wall. It steps out behind itself, where the drop found room, and is not
// held between the wall and the block.
TEST(CarryTest, DroppingIntoTheOwnCellNextToAWallStepsOutAwayFromTheWall) {
    PlayWorld w({
        "#...........#",  // y 6
        "#...........#",  // y 4
        "#...........#",  // y 2
        "##RB........#",  // y 0: a wall cell at x -8, the robot at -6, a block at -4
        "#############",  // y -2
    });
    Settle(w);
    Use(w);
    ASSERT_NE(w.carry->carriedBlock.get(), nullptr);
    w.player->SetPosition({-6.5f, w.Feet().y, 0});
    w.movement->Turn(-1, true);
    w.Frames(3, kDt);
    ASSERT_TRUE(w.carry->CanBlockBeDroppedTo({-6, 0}));
    w.carry->canDrop = true;
    w.carry->DropBlockTo({-6, 0}, Dir::Left);
    ASSERT_EQ(w.carry->carriedBlock.get(), nullptr);
    w.Run(1.0f, kDt);
    EXPECT_EQ(w.StandingCell(), Vec2i(-4, 0)) << "robot at x " << w.Feet().x;
    EXPECT_FALSE(w.movement->isOverlapping);
}

TEST(CarryTest, DroppingIntoTheOwnCellNeedsGroundBehindTheRobot) {
    PlayWorld w({
        "#...........#",  // y 4
        "#...........#",  // y 2
        "#...RB......#",  // y 0
        "###.#########",  // y -2: a hole behind the robot
        "#############",  // y -4
    }, {-10, 4});
    Settle(w);
    Use(w);
    ASSERT_NE(w.carry->carriedBlock.get(), nullptr);
    w.player->SetPosition({-2.7f, w.Feet().y, 0});
    w.Frames(4, kDt);
    ASSERT_EQ(w.ActiveSelector()->liftPos, Vec2i(-2, 0));
    EXPECT_FALSE(w.carry->CanBlockBeDroppedTo({-2, 0}));
    EXPECT_EQ(w.ActiveSelector()->GetComponent<AnimationController>()->currentState(), "Selector Red");
    Use(w);
    EXPECT_NE(w.carry->carriedBlock.get(), nullptr);
}

TEST(CarryTest, ADropNeedsTwoSteadyFramesAfterComingToRest) {
    PlayWorld w(kRoom);
    Settle(w);
    Use(w);
    ASSERT_NE(w.carry->carriedBlock.get(), nullptr);
    // Dropped from above: in the air no drop is offered, nor in the first frame of firm footing.
    w.player->SetPosition({-2, 2.5f, 0});
    bool wasSteady = true;
    int firstSteady = -1, checked = 0;
    for (int i = 0; i < 60; ++i) {
        w.Frame(kDt);
        const bool steady = w.carry->previousDropFrame == Time::frameCount();
        if (steady && !wasSteady && firstSteady < 0) {
            firstSteady = i;
            EXPECT_FALSE(w.carry->canDrop) << "frame " << i;
        } else if (steady && firstSteady >= 0 && checked == 0) {
            EXPECT_TRUE(w.carry->canDrop) << "frame " << i;
            ++checked;
        } else if (!steady) {
            EXPECT_FALSE(w.carry->canDrop) << "frame " << i;
        }
        wasSteady = steady;
    }
    EXPECT_GE(firstSteady, 0);
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(w.movement->isGrounded);
}

TEST(CarryTest, LiftingWhileFallingIsRefused) {
    PlayWorld w({
        "#...........#",  // y 6
        "#....B......#",  // y 4
        "#....#......#",  // y 2
        "#...R#......#",  // y 0
        "#############",  // y -2
    });
    Settle(w);
    MovableBlock* block = w.BlockStartingAt({0, 4});
    // Dropped from above, level with the block on the pillar.
    w.player->SetPosition({-2, 3.8f, 0});
    w.Frames(2, kDt);
    ASSERT_FALSE(w.movement->isGrounded);
    ASSERT_EQ(w.movement->centerGridPos.y, 4);
    EXPECT_FALSE(w.carry->canLift);
    UseHearing(w);
    EXPECT_EQ(w.carry->carriedBlock.get(), nullptr);
    EXPECT_FALSE(block->isCarried);
    EXPECT_TRUE(w.Played("failed"));
}

TEST(CarryTest, ALockedBlockShowsRedAndShakesInsteadOfLifting) {
    PlayWorld w(kRoom);
    PutEffect(w, "Lock", EffectType::Lock);
    Settle(w);
    MovableBlock* block = w.BlockStartingAt({0, 0});
    CarrySelector* s = w.ActiveSelector();
    EXPECT_EQ(s->GetComponent<AnimationController>()->currentState(), "Selector Red");
    EXPECT_TRUE(s->GetComponent<SpriteRenderer>()->enabled());
    EXPECT_FALSE(CarrySelector::canLiftOrDrop);
    UseHearing(w);
    EXPECT_FALSE(block->isCarried);
    EXPECT_TRUE(block->isShaking);
    EXPECT_TRUE(w.Played("failed"));
    EXPECT_FALSE(w.Played("blockLift"));
}

TEST(CarryTest, ABlockThatIsNotCarryableIsNotOffered) {
    PlayWorld w({"#...........#", "#...........#", "#...RX......#", "#############"});
    Settle(w);
    CarrySelector* s = w.ActiveSelector();
    EXPECT_EQ(s->liftableBlock.get(), nullptr);
    EXPECT_FALSE(s->GetComponent<SpriteRenderer>()->enabled());
    UseHearing(w);
    EXPECT_EQ(w.carry->carriedBlock.get(), nullptr);
    EXPECT_TRUE(w.Played("failed"));
}

TEST(CarryTest, LiftingAndDroppingInWaterSplashes) {
    PlayWorld w(kRoom);
    GameObject* water = PutEffect(w, "Water", EffectType::Water);
    Settle(w);
    Use(w);
    ASSERT_NE(w.carry->carriedBlock.get(), nullptr);
    EXPECT_TRUE(w.Played("waterSplashLarge"));
    w.Frames(3, kDt);
    UseHearing(w);
    ASSERT_EQ(w.carry->carriedBlock.get(), nullptr);
    EXPECT_TRUE(w.Played("blockDrop"));
    EXPECT_TRUE(w.Played("waterSplashLarge"));

    // Dry ground: no splash.
    w.map->RemoveMapElement(water);
    w.Frames(3, kDt);
    UseHearing(w);
    ASSERT_NE(w.carry->carriedBlock.get(), nullptr);
    EXPECT_FALSE(w.Played("waterSplashLarge"));
}

TEST(CarryTest, LookingUpWhileLookingUpDoesNotTurnTheBlockAgain) {
    PlayWorld w(kRoom);
    Settle(w);
    Use(w);
    MovableBlock* block = w.BlockStartingAt({0, 0});
    ASSERT_TRUE(block->isCarried);
    w.Hold(0, 1);
    w.Frames(2, kDt);
    EXPECT_EQ(block->dir, Dir::Up);
    EXPECT_EQ(w.movement->currentIdleAnimation, "Idle Up");
    block->Turn(Dir::Right);
    w.Frames(2, kDt);
    EXPECT_EQ(block->dir, Dir::Right);
}

// The ring the lift flash leaves marks the facing cell while the robot can act; in flight (out of the
// exit, off at a restart, through a teleporter) it is not drawn beside the robot, and it is back on arrival.
TEST(CarryTest, TheFacingCellMarkerIsHiddenInFlight) {
    PlayWorld w(kRoom);
    Settle(w);
    // The lift flash as the shipped robot has it: one object the active selector moves to its cell.
    GameObject* flash = w.engine().CreateObject("LiftFlash", w.player->FindChild("Carry"));
    auto* ring = flash->AddComponent<SpriteRenderer>();
    for (CarrySelector* s : w.selectors) s->blockFlash = flash;
    w.Frames(2, kDt);
    EXPECT_TRUE(ring->enabled());
    auto* teleport = w.player->GetComponent<Teleport>();
    teleport->TeleportTo({w.Feet().x, w.Feet().y + 6}, false, false);
    w.Frames(3, kDt);
    ASSERT_TRUE(teleport->isTeleporting);
    EXPECT_FALSE(ring->enabled()) << "no marker beside a robot in flight";
    for (int i = 0; i < 120 && teleport->isTeleporting; ++i) w.Frame(kDt);
    ASSERT_FALSE(teleport->isTeleporting);
    w.Frames(2, kDt);
    EXPECT_TRUE(ring->enabled()) << "back once the robot has landed";
}

TEST(CarryTest, TheCarriedBlockFloatsAndSwaysWhileCarried) {
    PlayWorld w(kRoom);
    Settle(w);
    Use(w);
    MovableBlock* block = w.BlockStartingAt({0, 0});
    ASSERT_TRUE(block->isCarried);
    GameObject* sprite = block->gameObject()->FindChild("Sprite");
    w.Run(0.3f, kDt);
    EXPECT_NE(block->height, 0.f);
    EXPECT_FLOAT_EQ(sprite->transform().localPosition().y, block->height);
    EXPECT_FLOAT_EQ(sprite->transform().localPosition().z, -0.5f);
}

}  // namespace
}  // namespace pel::test
