// A block's look: sprites and animations by facing, the refused-action flash, and the carried dither.
#include <gtest/gtest.h>

#include "blocks/movable_block.h"
#include "blocks/presentation/directional_sprites.h"
#include "blocks/presentation/dither_control.h"
#include "blocks/presentation/flash_sprite.h"
#include "core/scene2d/sprite_renderer.h"
#include "environment/fx_test_world.h"
#include "environment/sprite_animator.h"

namespace pel {
namespace {

// A block facing `dir` with a sprite child carrying DirectionalSprites; with `animated`, four animator
// children of the sprite object, one per direction, drawing on its renderer.
struct BlockRig {
    GameObject* root = nullptr;
    MovableBlock* block = nullptr;
    GameObject* spriteObj = nullptr;
    SpriteRenderer* rend = nullptr;
    DirectionalSprites* ds = nullptr;
    // Indexed up, right, down, left, the same order as the flash sprites and the sprite sets.
    SpriteAnimator* anims[4] = {};

    BlockRig(test::FxWorld& fx, Dir dir, bool animated, bool withFlash = false) {
        // Built inactive and activated on the constructor's last line, so the components start
        // with facing, sprites and animators already in place. Tests can then check the first look
        // without a step.
        root = fx.Inactive("Block", {2, -4, 0});
        block = root->AddComponent<MovableBlock>();
        block->dir = dir;
        if (withFlash) {
            auto* f = root->AddComponent<FlashSprite>();
            f->flashSprites = {{"flash-up"}, {"flash-right"}, {"flash-down"}, {"flash-left"}};
            f->flashCount = 2;
            f->flashTime = 0.1f;
        }
        spriteObj = fx.Object("Sprite", {2, -4, -0.1f}, root);
        rend = spriteObj->AddComponent<SpriteRenderer>();
        if (animated) {
            const char* names[4] = {"up", "right", "down", "left"};
            for (int i = 0; i < 4; ++i) {
                GameObject* a = fx.Object(std::string("Anim ") + names[i], {}, spriteObj);
                anims[i] = a->AddComponent<SpriteAnimator>();
                // Two frames of 0.1 s each, named after the direction, so the prefix of the shown
                // sprite tells which animator drew it.
                anims[i]->sprites = {{std::string(names[i]) + "-0"}, {std::string(names[i]) + "-1"}};
                anims[i]->frameTime = 0.1f;
            }
        }
        ds = spriteObj->AddComponent<DirectionalSprites>();
        ds->up = {"up"};
        ds->right = {"right"};
        ds->down = {"down"};
        ds->left = {"left"};
        ds->offset = 0.25f;
        if (animated) {
            ds->animUp = anims[0];
            ds->animRight = anims[1];
            ds->animDown = anims[2];
            ds->animLeft = anims[3];
        }
        root->SetActive(true);
    }
    std::string Shown() const { return rend->sprite.name; }
    Vec3 SpriteLocal() const { return spriteObj->transform().localPosition(); }
};

class BlockSpritesTest : public ::testing::Test {
protected:
    test::FxWorld fx;
};

TEST_F(BlockSpritesTest, ABlockWithoutAnimatorsShowsThePlainSpriteOfItsFacing) {
    BlockRig b(fx, Dir::Right, false);
    EXPECT_EQ(b.Shown(), "right") << "set at creation";
    EXPECT_EQ(b.ds->movableBlock.get(), b.block) << "the block is found on an ancestor";
    b.block->Turn(Dir::Down);
    fx.Step();
    EXPECT_EQ(b.Shown(), "down");
    b.block->Turn(Dir::Left);
    fx.Step();
    EXPECT_EQ(b.Shown(), "left");
}

// The nudge sets x and y outright and leaves z alone. With an offset of 0.25, facing Right gives
// (0.25, 0) and Down gives (0, -0.25). After the sprite is moved to (0, 0.5, -0.2), turning Left
// gives (-0.25, 0, -0.2), so the 0.5 is replaced rather than added to.
TEST_F(BlockSpritesTest, TurningNudgesTheSpriteTowardsTheNewFacingOnceNotEveryFrame) {
    BlockRig b(fx, Dir::Right, false);
    EXPECT_EQ(b.SpriteLocal(), Vec3(0.25f, 0, -0.1f));
    b.block->Turn(Dir::Down);
    fx.Step();
    EXPECT_EQ(b.SpriteLocal(), Vec3(0, -0.25f, -0.1f)) << "depth kept";
    b.spriteObj->transform().SetLocalPosition({0, 0.5f, -0.2f});  // something else moves the sprite (a shake)
    fx.Step(3);
    EXPECT_EQ(b.SpriteLocal(), Vec3(0, 0.5f, -0.2f)) << "the same facing does not nudge again";
    b.block->Turn(Dir::Left);
    fx.Step();
    EXPECT_EQ(b.SpriteLocal(), Vec3(-0.25f, 0, -0.2f));
}

TEST_F(BlockSpritesTest, ABlockWithAnimatorsPlaysTheOneForItsFacingAndPausesTheOtherThree) {
    BlockRig b(fx, Dir::Right, true);
    // Collects the indexes of the running animators, so one comparison checks both that the right
    // one plays and that the others do not.
    auto playing = [&] {
        std::vector<int> on;
        for (int i = 0; i < 4; ++i)
            if (b.anims[i]->isPlaying) on.push_back(i);
        return on;
    };
    EXPECT_EQ(playing(), std::vector<int>{1});
    fx.StepSeconds(0.15);
    // rfind with position 0 matches only at the start of the string, so either frame of the
    // animation is accepted.
    EXPECT_EQ(b.Shown().rfind("right-", 0), 0u) << "the right animation draws on the block's sprite";
    int rightFrame = b.anims[1]->frame;

    b.block->Turn(Dir::Up);
    fx.Step();
    EXPECT_EQ(playing(), std::vector<int>{0});
    EXPECT_EQ(b.anims[1]->frame, rightFrame) << "paused, not rewound";
    fx.StepSeconds(0.15);
    EXPECT_EQ(b.Shown().rfind("up-", 0), 0u);

    // Switching updates off stops the current animator and rewinds it to frame 0, unlike a change
    // of facing, which only pauses the old one.
    b.ds->updateSprites = false;  // a powered receptor freezes its look
    fx.Step();
    EXPECT_TRUE(playing().empty());
    EXPECT_EQ(b.anims[0]->frame, 0) << "stopped";
    std::string frozen = b.Shown();
    b.block->Turn(Dir::Down);
    // Three animation frame times pass after a turn, long enough for a running animator or a
    // facing update to change the sprite.
    fx.StepSeconds(0.3);
    EXPECT_EQ(b.Shown(), frozen);
}

TEST_F(BlockSpritesTest, SetSpritesReplacesTheSetAndShowsTheFacingAtOnce) {
    BlockRig b(fx, Dir::Left, false);
    // No step follows, so SetSprites itself has to redraw the current facing. The single-sprite
    // overload used below fills all four directions.
    b.ds->SetSprites(DirectionalSprites::SpriteSet{SpriteRef{"u2"}, SpriteRef{"r2"}, SpriteRef{"d2"}, SpriteRef{"l2"}});
    EXPECT_EQ(b.Shown(), "l2");
    EXPECT_EQ(b.ds->right.name, "r2");
    b.ds->SetSprites(SpriteRef{"gate-open"});
    EXPECT_EQ(b.Shown(), "gate-open");
    b.block->Turn(Dir::Up);
    fx.Step();
    EXPECT_EQ(b.Shown(), "gate-open") << "the same sprite for every facing";
    EXPECT_EQ(b.ds->GetSprites()[2].name, "gate-open");
}

// ---- FlashSprite ----

TEST_F(BlockSpritesTest, AFlashBlinksFlashCountTimesAndEndsOnTheSpritesTheBlockWasMadeWith) {
    BlockRig b(fx, Dir::Right, false, true);
    auto* flash = b.root->GetComponent<FlashSprite>();
    ASSERT_EQ(flash->directionalSprites.get(), b.ds);
    EXPECT_EQ(flash->originalSprites[1].name, "right");
    // originalSprites was captured when the block was activated, so the flash should return to
    // "right" and not to this later sprite.
    b.ds->SetSprites(SpriteRef{"gate-closed"});  // a behaviour changed the look since

    std::vector<std::string> seen;
    flash->StartFlash();
    // Recorded before any step, because StartFlash shows the first flash sprite itself. The loop
    // then adds an entry only when the sprite changes, so the list holds the sequence without the
    // frame count.
    seen.push_back(b.Shown());
    EXPECT_FALSE(b.ds->updateSprites) << "the facing does not fight the flash";
    while (flash->isFlashing()) {
        fx.Step();
        if (seen.back() != b.Shown()) seen.push_back(b.Shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"flash-right", "right", "flash-right", "right"}));
    EXPECT_TRUE(b.ds->updateSprites);
    // No step ran before the flash, so the clock reads its whole length: 2 × (0.1 + 0.1) = 0.4 s.
    // The tolerance leaves room for the end to fall on a frame boundary.
    EXPECT_NEAR(Time::time(), 0.4, 0.02) << "two blinks of 0.1 s on and 0.1 s off";
}

TEST_F(BlockSpritesTest, AFlashStartedWhileAnotherRunsStartsOverFromTheBeginning) {
    BlockRig b(fx, Dir::Up, false, true);
    auto* flash = b.root->GetComponent<FlashSprite>();
    flash->StartFlash();
    // The flash sprite shows from 0 to 0.1 s and again from 0.2 to 0.3 s, so 0.25 s lies inside
    // the second blink. Merely finishing the old run would take about 0.15 s more, not the 0.4 s
    // expected below.
    fx.StepSeconds(0.25);  // in the second blink
    ASSERT_EQ(b.Shown(), "flash-up");
    double restart = Time::time();
    flash->StartFlash();
    // Starts at 1 because the restarted flash is already showing; the loop counts only later
    // changes back to "flash-up".
    int flashesShown = 1;
    std::string last = b.Shown();
    while (flash->isFlashing()) {
        fx.Step();
        if (b.Shown() != last && b.Shown() == "flash-up") ++flashesShown;
        last = b.Shown();
    }
    EXPECT_EQ(flashesShown, 2) << "the full count again";
    EXPECT_NEAR(Time::time() - restart, 0.4, 0.02);
    EXPECT_EQ(b.Shown(), "up");
}

// ---- DitherControl ----

struct AlphaCase {
    double time;
    bool carried;
    float alpha;
};

TEST(DitherControlAlpha, ACarriedBlockPulsesBetweenAQuarterAndThreeQuartersOnceEveryTwoPointEightSixSeconds) {
    // 1 / 0.35 is about 2.857 s. The pulse starts at its low point, 0.25, and peaks half a period
    // later at 0.75. At 10.5 periods the ten whole cycles drop out, leaving the peak again. A
    // block that is not carried has alpha 1 whatever the time.
    const double period = 1 / 0.35;
    const AlphaCase cases[] = {
        {0, true, 0.25f},          {period / 4, true, 0.5f}, {period / 2, true, 0.75f},
        {period * 3 / 4, true, 0.5f}, {period, true, 0.25f},  {period * 10.5, true, 0.75f},
        {period / 2, false, 1},    {7.3, false, 1},
    };
    for (const AlphaCase& c : cases)
        EXPECT_NEAR(DitherControl::AlphaAt(c.time, c.carried), c.alpha, 1e-4) << "t " << c.time << " carried " << c.carried;
}

// Puts the block down during the per-frame calls, as the carry does on "Use".
class DropOnUpdate : public Component {
public:
    MovableBlock* block = nullptr;
    bool drop = false;
    void OnUpdate() override {
        if (drop) block->isCarried = false;
    }
};

// The parameter says whether the engine runs its updates in reverse order.
class DitherOrderTest : public ::testing::TestWithParam<bool> {};

// The dropper clears isCarried in its own OnUpdate, which may run before or after other
// components' updates depending on the order. Running both orders catches a dither that reads the
// flag too early in the frame and would draw the block see-through for one frame more.
TEST_P(DitherOrderTest, ABlockThatIsPutDownIsDrawnSolidInTheSameFrame) {
    test::FxWorld fx;
    fx.world.engine().SetReverseUpdateOrder(GetParam());
    BlockRig b(fx, Dir::Up, false);
    auto* dither = b.spriteObj->AddComponent<DitherControl>();
    EXPECT_EQ(dither->mb.get(), b.block) << "the block at the root of the hierarchy";
    auto* dropper = fx.Object("Carry")->AddComponent<DropOnUpdate>();
    dropper->block = b.block;
    b.block->isCarried = true;
    // Half a second is about 0.175 of the period, on the way up from the low point, so alpha must
    // lie strictly between the two extremes. This proves the dither was active before the drop.
    fx.StepSeconds(0.5);
    float carriedAlpha = b.rend->GetColor(DitherControl::propertyName).a;
    EXPECT_GT(carriedAlpha, 0.25f);
    EXPECT_LT(carriedAlpha, 0.75f);
    dropper->drop = true;
    // Exactly one step, so the flag change and the solid colour must both happen within it.
    fx.Step();
    EXPECT_EQ(b.rend->GetColor(DitherControl::propertyName), Color(1, 1, 1, 1));
}

// Bool() supplies false and true, so the test runs once in each update order.
INSTANTIATE_TEST_SUITE_P(EitherUpdateOrder, DitherOrderTest, ::testing::Bool());

}  // namespace
}  // namespace pel
