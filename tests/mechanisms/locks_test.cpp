// Locks: the lock's resting flag and arm visibility, arms that swing over a block put next to the lock,
// and the hold on that block.
#include <gtest/gtest.h>

#include "beams_mech_world.h"
#include "blocks/lock_arm_behaviour.h"
#include "blocks/lock_behaviour.h"
#include "blocks/movable_block.h"
#include "core/scene2d/sprite_renderer.h"

namespace pel {
namespace {

using test::beams::BeamsWorld;

// Places a lock and a loose box in a small room and checks the lock's four arms, its resting state
// and its grip on a neighbouring block. Load builds the room and runs one step, so a test starts
// with the lock already set up. Blocks are moved by Lift, DropTo, Push and Turn, and the lock
// reacts in later steps, which is why the tests step the world before looking at it.
class LockTest : public ::testing::Test {
protected:
    BeamsWorld w;
    LockBehaviour* lock = nullptr;
    // A lock in the middle of a room, its back (Down) on the floor, and a box to put beside it. The box has
    // a sprite, since a refused lift shows itself by shaking the block's sprites.
    void Load(Dir facing = Dir::Up, const std::string& extra = "") {
        // The crate template has to be written before LoadLevel, whose legend refers to it by
        // path.
        w.world.WriteAsset("test/crate.template",
                           "object Crate\n"
                           "  component MovableBlock\n"
                           "    isPushable = true\n"
                           "    isCarryable = true\n"
                           "    blockType = Basic\n"
                           "  component BlockMapElementHandler\n"
                           "    type = Solid\n"
                           "  object Sprite\n"
                           "    component SpriteRenderer\n");
        w.LoadLevel({"#.....#",
                     "#..L..#",
                     "#b.....",
                     "#######"},
                    {{'L', "templates/blocks/lock", "Lock", facing, extra}, {'b', "test/crate", "Box"}}, {-6, 2});
        lock = w.Get<LockBehaviour>("Lock");
        w.Step(1);
    }
    // The direction is used directly as an index, so the order of arms must match the Dir values;
    // Down is 2 and Left is 3, as the hidden flags below show.
    LockArmBehaviour* Arm(Dir d) { return lock->arms[size_t(d)].get(); }
    std::vector<bool> Hidden() {
        std::vector<bool> out;
        for (auto& a : lock->arms) out.push_back(a->IsHidden());
        return out;
    }
};

TEST_F(LockTest, TheArmsComeInOrderAndTheOneAtTheBackIsHidden) {
    Load(Dir::Right);
    ASSERT_EQ(lock->arms.size(), 4u);
    EXPECT_EQ(Arm(Dir::Up)->gameObject()->name(), "Arm Up");
    EXPECT_EQ(Arm(Dir::Left)->gameObject()->name(), "Arm Left");
    EXPECT_FLOAT_EQ(Arm(Dir::Right)->rotOpen.z, 270.f);
    // 270 + 180 is kept as 450 and not wrapped to 90, so the angle rises steadily through the
    // swing instead of running backwards.
    EXPECT_FLOAT_EQ(Arm(Dir::Right)->rotClosed.z, 450.f) << "closing swings half a turn on from where it was placed";
    EXPECT_FLOAT_EQ(Arm(Dir::Right)->turnDuration, 0.25f) << "copied from the lock";
    EXPECT_EQ(Hidden(), (std::vector<bool>{false, false, false, true})) << "facing Right hides the Left arm";
    lock->block->Turn(Dir::Up);
    w.Step(1);
    EXPECT_EQ(Hidden(), (std::vector<bool>{false, false, true, false})) << "facing Up hides the Down arm";
}

TEST_F(LockTest, ABlockPutBesideTheLockIsHeldAndTheArmSwingsOverIt) {
    Load();
    EXPECT_TRUE(lock->isActivated) << "a resting lock is on";
    auto* box = w.Get<MovableBlock>("Box");
    const Vec2i beside = w.CellOf('L') + Vec2i(2, 0);
    ASSERT_TRUE(box->Lift());
    box->DropTo(beside);
    w.Step(2);
    LockArmBehaviour* arm = Arm(Dir::Right);
    EXPECT_TRUE(arm->isActivated);
    EXPECT_EQ(arm->rend->sprite.name, "blocks/lock/arm/enabled");
    // The cast cuts off any part step, so two more are added to be sure that the 0.25 s turn is
    // over; at 60 steps a second this makes 17.
    w.Step(int(0.25f / BeamsWorld::kDt) + 2);
    EXPECT_FLOAT_EQ(arm->transform().localRotationZ(), arm->rotClosed.z);
    EXPECT_FALSE(Arm(Dir::Left)->isActivated);

    w.Step(30);  // let the drop's glide settle
    EXPECT_TRUE(box->GetIsLocked());
    // Clears earlier sounds so that the count below belongs to the refused lift alone.
    w.sounds.clear();
    EXPECT_FALSE(box->Lift()) << "a held block cannot be lifted";
    EXPECT_TRUE(box->isShaking);
    EXPECT_FALSE(box->isCarried);
    w.Step(1);
    EXPECT_EQ(w.CountSound("failed"), 1);
    EXPECT_FALSE(box->Push({1, 0})) << "nor pushed";
    EXPECT_FALSE(box->Push({0, 1}));
    // The refused pushes must not leave a new target behind either, or the box would still glide
    // away.
    EXPECT_EQ(Utils::SnapToGridInt(box->targetPos), beside);
}

TEST_F(LockTest, AnArmSwitchedOffSwingsBackOpen) {
    Load();
    LockArmBehaviour* arm = Arm(Dir::Up);
    arm->Activate();
    // The arm is switched directly, with no block beside the lock, and sent back after five steps;
    // it must still end exactly at its open angle.
    w.Step(5);
    arm->Deactivate();
    // No step comes before this check: the sprite changes within Deactivate, while the swing back
    // takes time.
    EXPECT_EQ(arm->rend->sprite.name, "blocks/lock/arm/disabled");
    w.Step(int(0.25f / BeamsWorld::kDt) + 2);
    EXPECT_FLOAT_EQ(arm->transform().localRotationZ(), arm->rotOpen.z);
}

TEST_F(LockTest, APushedLockIsOffWhileItGlidesAndOnAgainWhenItSettles) {
    Load(Dir::Up, "  component MovableBlock\n    isPushable = true\n");
    ASSERT_TRUE(lock->isActivated);
    ASSERT_TRUE(lock->block->Push({-1, 0}));
    w.Step(2);
    EXPECT_FALSE(lock->isActivated);
    ASSERT_TRUE(w.StepUntil([&] { return !lock->block->isMoving; }, 120));
    // The lock may notice the end of the glide only in the step after isMoving clears, so it gets
    // one more.
    w.Step(1);
    EXPECT_TRUE(lock->isActivated);
}

}  // namespace
}  // namespace pel
