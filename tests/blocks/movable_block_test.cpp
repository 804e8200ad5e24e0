// The movable block on its own: gliding to its cell, pushing, locks, the carried float and the shake.
#include <cmath>

#include <gtest/gtest.h>

#include "blocks/block_behaviour.h"
#include "blocks/block_data.h"
#include "core/engine.h"
#include "core/scene_builder.h"
#include "core/tween/scene_tweens.h"
#include "grid/block_map_element_handler.h"
#include "grid/object_pool.h"
#include "player/play_world.h"

namespace pel::test {
namespace {

// Blocks at x 0 and x 4 on the floor (top at y -1), the robot far left at x -8; the cell at x 8 is outside
// the placement area.
const std::vector<std::string> kRow = {
    "#...........#",  // y 4
    "#...........#",  // y 2
    "#R...B.B. ..#",  // y 0
    "#############",  // y -2
};

// Shared set-up for the block tests: two blocks with one free cell between them, settled for three
// frames before each test starts.
class BlockTest : public ::testing::Test {
protected:
    PlayWorld w{kRow, {-10, 4}};
    MovableBlock* a = nullptr;  // at x 0
    MovableBlock* b = nullptr;  // at x 4
    const float dt = 1.f / 60;
    void SetUp() override {
        a = w.BlockStartingAt({0, 0});
        b = w.BlockStartingAt({4, 0});
        ASSERT_TRUE(a && b);
        w.Frames(3, dt);
    }
    // The cell that the block's element holds on the map, which can differ from where the block is
    // drawn during a glide. Without an element, as while carried, it gives (-999, -999), which no
    // test uses as a cell.
    Vec2i ElementCell(MovableBlock* m) const {
        auto& e = m->GetComponent<BlockMapElementHandler>()->element();
        return e ? w.map->GetMapElementPos(e) : Vec2i(-999, -999);
    }
    // The child that shakes, bobs and leans; the block's own position stays free for the glide.
    GameObject* Sprite(MovableBlock* m) const { return m->gameObject()->FindChild("Sprite"); }
};

TEST_F(BlockTest, APushTakesTheNextCellAtOnceAndGlidesThere) {
    w.ClearSounds();
    ASSERT_TRUE(a->Push({1, 0}));
    EXPECT_EQ(ElementCell(a), Vec2i(2, 0)) << "the cell is taken before the glide";
    EXPECT_EQ(a->targetPos, Vec3(2, 0, 0));
    EXPECT_TRUE(a->isShaking);
    // The sound is looked for after a frame, and the same frame starts the glide.
    w.Frame(dt);
    EXPECT_TRUE(w.Played("blockPush"));
    EXPECT_TRUE(a->isMoving);
    EXPECT_FALSE(a->Push({1, 0})) << "no second push while gliding";
    EXPECT_GT(a->position().x, 0.f);
    EXPECT_LT(a->position().x, 2.f);
    w.Run(0.5f, dt);
    EXPECT_FALSE(a->isMoving);
    // Each frame closes only a part of the distance left, so the block is allowed to end a little
    // short of the cell's centre.
    EXPECT_NEAR(a->position().x, 2, 0.5f);
    EXPECT_EQ(ElementCell(a), Vec2i(2, 0));
}

struct PushCase {
    const char* name;
    Vec2 dir;
    bool pushable;
    bool moves;
};

// Takes the two blocks from BlockTest and adds the parameter, so each case starts from a fresh
// row.
class PushRules : public BlockTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushRules, APushNeedsAFreePlacementCell) {
    // Block b at x 4: to the right x 6 is free, then x 8 is outside the placement area; the floor below.
    const PushCase& c = GetParam();
    b->isPushable = c.pushable;
    // This case needs block b at x 6 first, so that the tested push aims at x 8. The run lets the
    // glide end, because a gliding block refuses every push and the case would pass for the wrong
    // reason.
    if (c.dir.x > 0 && c.name == std::string("IntoTheCellOutsideThePanels")) {
        ASSERT_TRUE(b->Push({1, 0}));
        w.Run(0.5f, dt);
    }
    // Forgets the sound of the push made to set up the case, which would otherwise count for the
    // tested one.
    w.ClearSounds();
    EXPECT_EQ(b->Push(c.dir), c.moves);
    w.Frame(dt);
    EXPECT_EQ(w.Played("blockPush"), c.moves) << "a refused push is silent";
}

INSTANTIATE_TEST_SUITE_P(Cases, PushRules,
                         ::testing::Values(PushCase{"Right", {1, 0}, true, true},
                                           PushCase{"Up", {0, 1}, true, true},
                                           PushCase{"IntoTheFloor", {0, -1}, true, false},
                                           PushCase{"Left", {-1, 0}, true, true},
                                           PushCase{"NotPushable", {1, 0}, false, false},
                                           PushCase{"IntoTheCellOutsideThePanels", {1, 0}, true, false}),
                         [](const auto& p) { return p.param.name; });

TEST_F(BlockTest, ABlockIsNotPushedIntoAnotherOne) {
    // Brings b from x 4 to x 2, right next to a, so each block now stands in the other's way.
    ASSERT_TRUE(b->Push({-1, 0}));
    w.Run(0.5f, dt);
    EXPECT_FALSE(a->Push({1, 0}));
    EXPECT_FALSE(b->Push({-1, 0}));
}

TEST_F(BlockTest, ASolidBlockIsNotPushedIntoTheRobotButAnOpenGateIs) {
    w.player->SetPosition({2, -0.95f, 0});
    w.Frames(3, dt);
    EXPECT_FALSE(a->Push({1, 0}));
    // Only the obstacle type changes; the robot still stands in the target cell at x 2, so its
    // presence matters for a solid block alone.
    a->GetComponent<BlockMapElementHandler>()->ChangeType(ObstacleType::Blocked);
    EXPECT_TRUE(a->Push({1, 0}));
}

TEST_F(BlockTest, ALockedBlockRefusesPushesSilentlyAndLiftsWithAShake) {
    GameObject* lock = w.engine().CreateObject("Lock");
    // The lock is an effect on the block's cell, put there by another object, and not a flag on
    // the block. It adds no obstacle.
    w.map->AddMapElement(lock, Vec2i(0, 0), ObstacleType::None, EffectType::Lock);
    EXPECT_TRUE(a->GetIsLocked());
    w.ClearSounds();
    EXPECT_FALSE(a->Push({1, 0}));
    w.Frame(dt);
    EXPECT_TRUE(w.sounds().empty());
    EXPECT_FALSE(a->isShaking);
    // Unlike the push, a refused lift does respond, with a shake and the "failed" sound, while the
    // block keeps its cell.
    EXPECT_FALSE(a->Lift());
    EXPECT_TRUE(a->isShaking);
    EXPECT_FALSE(a->isCarried);
    w.Frame(dt);
    EXPECT_TRUE(w.Played("failed"));
    EXPECT_EQ(ElementCell(a), Vec2i(0, 0));
}

// A behaviour that holds its block back, as a piston does when its arm cannot move along.
class Anchor : public BlockBehaviour {
public:
    // Refuses every direction, so a push into a free cell can fail for this reason only.
    bool CanMoveWithBlock(Vec2) const override { return false; }
};

TEST_F(BlockTest, ABehaviourOnTheBlockCanRefuseThePush) {
    a->gameObject()->AddComponent<Anchor>();
    EXPECT_FALSE(a->Push({1, 0}));
    EXPECT_EQ(ElementCell(a), Vec2i(0, 0));
}

TEST_F(BlockTest, SetTargetPosGlidesAndSetCurrentPosJumps) {
    a->SetTargetPos({0, 2, 0});
    w.Frame(dt);
    EXPECT_TRUE(a->isMoving);
    EXPECT_GT(a->position().y, 0.f);
    EXPECT_LT(a->position().y, 2.f);
    // Unlike Push, which takes the new cell before it moves.
    EXPECT_EQ(ElementCell(a), Vec2i(0, 0)) << "the element follows only once the block has arrived";
    w.Run(0.5f, dt);
    EXPECT_EQ(ElementCell(a), Vec2i(0, 2));

    a->SetCurrentPos({0, 0, 0});
    w.Frame(dt);
    // An exact match after one frame shows the jump: a glide from y 2 would have covered only a
    // sixth of the way, to about 1.67.
    EXPECT_EQ(a->position(), Vec3(0, 0, 0));
}

// The glide closes floatSpeed (10) times the frame time of the distance each frame; a frame of a tenth of
// a second or longer lands the block, however long it is (a stalled window, a headless --dt).
struct GlideCase {
    const char* name;
    float dt;
    float firstStepY;  // after one frame from y 0 towards y 2
};

class GlideFrames : public BlockTest, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(GlideFrames, TheGlideSettlesInItsCellForAnyFrameLength) {
    const GlideCase& c = GetParam();
    a->SetTargetPos({0, 2, 0});
    w.Frame(c.dt);
    // At a sixtieth of a second the share is 10/60, so the block moves 0.333 of its 2 units. At
    // 0.1 s the share is exactly 1. Longer frames must be held to 1: at 0.15 s a share of 1.5
    // would overshoot to y 3.
    EXPECT_NEAR(a->position().y, c.firstStepY, 1e-4);
    w.Frames(40, c.dt);
    // With an unlimited share, a two-second frame would multiply the distance left by -19 each
    // time, and 40 such frames would run past what a float can hold.
    EXPECT_TRUE(std::isfinite(a->position().y));
    EXPECT_NEAR(a->position().y, 2, 0.5f);
    EXPECT_FALSE(a->isMoving);
    EXPECT_EQ(ElementCell(a), Vec2i(0, 2));
}

INSTANTIATE_TEST_SUITE_P(Cases, GlideFrames,
                         ::testing::Values(GlideCase{"OneSixtieth", 1.f / 60, 2.f * 10 / 60},
                                           GlideCase{"OneTenth", 0.1f, 2}, GlideCase{"Long", 0.15f, 2},
                                           GlideCase{"Stalled", 2.f, 2}, GlideCase{"LongestHeadless", 60.f, 2}),
                         [](const auto& p) { return p.param.name; });

TEST_F(BlockTest, ACarriedBlockBobsAndSwaysAndADropPutsItsSpriteBackAtRest) {
    ASSERT_TRUE(a->Lift());
    // A carried block holds no cell, so its old place is free on the map until it is dropped.
    EXPECT_EQ(a->GetComponent<BlockMapElementHandler>()->element(), nullptr);
    for (int i = 0; i < 30; ++i) {
        // Moves the target 0.1 to the right each frame, since the lean comes from sideways
        // movement.
        a->SetTargetPos({float(i) * 0.1f, 2, 0});
        w.Frame(dt);
    }
    EXPECT_NE(a->height, 0.f);
    EXPECT_LT(a->rotation, 0.f) << "carried to the right it leans back, clockwise";
    EXPECT_FLOAT_EQ(Sprite(a)->transform().localRotationZ(), a->rotation);
    a->DropTo({0, 2});
    // No frame has run since the drop, so the reset of height, lean and sprite, and the taking of
    // the new cell, all happen within DropTo.
    EXPECT_EQ(a->height, 0.f);
    EXPECT_EQ(Sprite(a)->transform().localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(Sprite(a)->transform().localRotationZ(), 0.f);
    EXPECT_EQ(ElementCell(a), Vec2i(0, 2));
}

// Completing a block's tweens by target skips completion callbacks; the shake must still end, or the
// block would hang without its float the next time it is carried.
TEST_F(BlockTest, CuttingAShakeShortStillEndsIt) {
    ASSERT_TRUE(a->Lift());
    a->ShakeStart(1);
    w.Frame(dt);
    ASSERT_TRUE(a->isShaking);
    a->DropTo({0, 0});  // mid-shake: the reset completes the shake tweens without callbacks
    EXPECT_FALSE(a->isShaking);
    EXPECT_FALSE(IsTweening(Sprite(a)));
    w.Run(0.5f, dt);
    ASSERT_TRUE(a->Lift());
    w.Run(0.2f, dt);
    EXPECT_NE(a->height, 0.f) << "the float runs again";

    // The same when something else completes the tweens.
    a->ShakeStart(1);
    w.Frame(dt);
    ASSERT_TRUE(a->isShaking);
    // The false leaves out the completion callbacks, as the drop above does, but here nothing else
    // in the block's code is called to end the shake.
    CompleteTweens(Sprite(a), false);
    EXPECT_FALSE(a->isShaking);
}

TEST_F(BlockTest, AShakeEndsByItselfAndLeavesTheSpriteWhereItWas) {
    a->ShakeStart(1);
    w.Frame(dt);
    EXPECT_TRUE(a->isShaking);
    EXPECT_TRUE(IsTweening(Sprite(a)));
    w.Run(0.5f, dt);
    EXPECT_FALSE(a->isShaking);
    // Compared exactly, because any offset left behind would add up from one shake to the next.
    EXPECT_EQ(Sprite(a)->transform().localPosition(), Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(Sprite(a)->transform().localRotationZ(), 0.f);
}

TEST(BlockDataTest, ABlockWithoutDataWarnsAndStillGlides) {
    // Placed at x 6, with block b to its left and the cell outside the placement area to its
    // right, so the test pushes it up, the free way.
    PlayWorld w(kRow, {-10, 4}, {}, R"(object Bare
  at (6, 0)
  component MovableBlock
    isPushable = true
  component BlockMapElementHandler
    type = Solid
)");
    auto* bare = w.engine().FindByName("Bare")->GetComponent<MovableBlock>();
    EXPECT_TRUE(w.world().LogContains("MovableBlock on 'Bare' has no BlockData; using the built-in values"));
    w.Frames(2, 1.f / 60);
    ASSERT_TRUE(bare->Push({0, 1}));
    w.Run(0.5f, 1.f / 60);
    EXPECT_NEAR(bare->position().y, 2, 0.5f);
    // Data() gives the built-in values when none are set, so the glide has a speed to work with.
    EXPECT_FLOAT_EQ(bare->Data().floatSpeed, BlockData::Fallback().floatSpeed);
}

// ---- landing effects ----

class GroundParticleTest : public ::testing::Test {
protected:
    // Builds the pool's level text with one entry for each object type; three types would give
    // "template:fx/effect, template:fx/effect, template:fx/effect". As all share one template, the
    // tests tell effects apart by their PoolObject type. It is static because it runs while the
    // fixture's members are still being made.
    static std::string Pool() {
        std::string list;
        for (int i = 0; i < ObjectPool::kObjectTypeCount; ++i) list += std::string(i ? ", " : "") + "template:fx/effect";
        return "object Pool\n  component ObjectPool\n    poolObjects = [" + list + "]\n";
    }
    PlayWorld w{kRow, {-10, 4}, {}, Pool()};
    void SetUp() override { w.Frames(2, 1.f / 60); }
    // The kinds and places of the effects made so far.
    std::vector<std::pair<ObjectPool::ObjectType, Vec3>> Effects() const {
        std::vector<std::pair<ObjectPool::ObjectType, Vec3>> out;
        // The pool keeps references that may outlive their objects, so empty ones are passed over.
        for (auto& ref : ObjectPool::instance->pool)
            if (GameObject* o = ref.get()) out.push_back({o->GetComponent<PoolObject>()->type, o->position()});
        return out;
    }
};

TEST_F(GroundParticleTest, OnDryGroundDustOneUnitBelowTheTarget) {
    MovableBlock* a = w.BlockStartingAt({0, 0});
    a->PlayGroundParticle();
    auto fx = Effects();
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0].first, ObjectPool::ObjectType::DustLarge);
    // The block's centre is at y 0 and one unit below it is the floor's top; the effect also gets
    // a z of -1.5.
    EXPECT_EQ(fx[0].second, Vec3(0, -1, -1.5f));
}

TEST_F(GroundParticleTest, InWaterASplashAtTheBlock) {
    MovableBlock* a = w.BlockStartingAt({0, 0});
    GameObject* water = w.engine().CreateObject("Water");
    // The water shares the block's cell while the floor is still right below, so this also shows
    // that water goes before dry ground.
    w.map->AddMapElement(water, Vec2i(0, 0), ObstacleType::None, EffectType::Water);
    a->PlayGroundParticle();
    auto fx = Effects();
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0].first, ObjectPool::ObjectType::WaterSplashMedium);
    EXPECT_EQ(fx[0].second, Vec3(0, 0.5f, -1.5f));
}

TEST_F(GroundParticleTest, AboveAirNothing) {
    MovableBlock* a = w.BlockStartingAt({0, 0});
    // At y 4 the cell below, at y 2, is empty, so there is neither ground nor water to raise an
    // effect.
    a->SetCurrentPos({0, 4, 0});
    a->PlayGroundParticle();
    EXPECT_TRUE(Effects().empty());
}

}  // namespace
}  // namespace pel::test
