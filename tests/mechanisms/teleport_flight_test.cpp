// The robot's teleport: an immediate move for undo, or a flight at a fixed speed with a spin, flashes
// and sounds at both ends, during which the robot cannot walk.
#include <gtest/gtest.h>

#include "core/engine.h"
#include "grid/object_pool.h"
#include "mechanisms/teleport_world.h"

namespace pel::test {
namespace {

// The robot starts at the left end so that the longest flight here, 20 units to the right, stays
// inside the walls.
const std::vector<std::string> kRoom = {
    "#..............#",
    "#..............#",
    "#..............#",
    "#R.............#",
    "################",
};

// Counts the pooled flash objects that are active at this moment. A flash that has finished no
// longer counts, and without a pool the result is 0.
int ActiveFlashes() {
    int n = 0;
    if (ObjectPool* pool = ObjectPool::instance.get())
        for (auto& o : pool->pool)
            if (o && o->activeSelf())
                if (auto* p = o->GetComponent<PoolObject>(); p && p->type == ObjectPool::ObjectType::TeleporterFlash) ++n;
    return n;
}

// The spin and the scale are on this child, not on the player object itself.
GameObject* Sprite(MechWorld& w) { return w.player->FindChild("Sprite"); }

TEST(Teleport, AnImmediateMoveIsSilentAndLeavesTheRobotReady) {
    MechWorld w(kRoom);
    w.Frames(3);
    w.teleport->TeleportTo({10, 3}, false, true);
    // TeleportTo puts the feet 0.05 above the height it is given, so 3 becomes 3.05. No frame has
    // run yet: the whole move happens inside the call.
    EXPECT_EQ(w.Feet(), Vec3(10, 3.05f, 0));
    EXPECT_FALSE(w.teleport->isTeleporting);
    EXPECT_TRUE(w.movement->canMove);
    EXPECT_EQ(Sprite(w)->transform().localRotationZ(), 0.f);
    EXPECT_EQ(ActiveFlashes(), 0);
    w.Frames(2);
    EXPECT_EQ(w.CountSound("teleportBegin") + w.CountSound("teleportEnd"), 0);
}

// Which ends of a flight show a flash and play a sound.
struct FxCase {
    // Silences both ends and overrides disableBeginFlash, so the two cases that set it expect the
    // same zeros.
    bool disableFX;
    // Affects the departure only; the arrival keeps its flash and sound.
    bool disableBeginFlash;
    // Serves as the expected number of departure sounds too, since flash and sound are switched
    // together. endFlashes does the same for the arrival.
    int beginFlashes;
    int endFlashes;
};

class TeleportFx : public ::testing::TestWithParam<FxCase> {};

TEST_P(TeleportFx, FlashesAndSoundsAtTheEndsThatAreOn) {
    const FxCase c = GetParam();
    MechWorld w(kRoom);
    w.teleport->disableFX = c.disableFX;
    w.Frames(3);
    w.teleport->TeleportTo({12, 1}, c.disableBeginFlash, false);
    EXPECT_EQ(ActiveFlashes(), c.beginFlashes);
    w.Frames(1);
    EXPECT_EQ(w.CountSound("teleportBegin"), c.beginFlashes);
    ASSERT_TRUE(w.RunUntil([&] { return !w.teleport->isTeleporting; }, 240));
    EXPECT_EQ(ActiveFlashes(), c.endFlashes);  // the departure flash has long gone
    w.Frames(1);
    EXPECT_EQ(w.CountSound("teleportEnd"), c.endFlashes);
}

INSTANTIATE_TEST_SUITE_P(Ends, TeleportFx,
                         ::testing::Values(FxCase{false, false, 1, 1}, FxCase{false, true, 0, 1},
                                           FxCase{true, false, 0, 0}, FxCase{true, true, 0, 0}));

// Counts the frames from take-off to landing. It relies on TeleportTo setting isTeleporting before
// it returns, or the count would be 0. The limit of 600 lets a flight that never lands fail the
// test instead of hanging it.
int FlightFrames(MechWorld& w, Vec2 to) {
    w.teleport->TeleportTo(to, false, false);
    int frames = 0;
    while (w.teleport->isTeleporting && frames < 600) {
        w.Frame();
        ++frames;
    }
    return frames;
}

TEST(Teleport, TheSpeedIsFixedSoATripTwiceAsLongTakesTwiceTheTime) {
    MechWorld w(kRoom);
    w.Frames(3);
    const Vec3 from = w.Feet();
    // Subtracting 0.05 cancels the height that TeleportTo adds, which keeps the flight level and
    // exactly 9 units long.
    const int shortTrip = FlightFrames(w, {from.x + 9, from.y - 0.05f});
    // An immediate move back, so that both trips are timed from the same place.
    w.teleport->TeleportTo({from.x, from.y - 0.05f}, false, true);
    w.Frames(3);
    const int longTrip = FlightFrames(w, {from.x + 18, from.y - 0.05f});
    // 9 units at 18 units a second: half a second.
    EXPECT_NEAR(shortTrip, 30, 1);
    // 18 units take about 60 frames. The tolerance is doubled as well, because an error of one
    // frame in the short trip counts twice here.
    EXPECT_NEAR(longTrip, 2 * shortTrip, 2);
}

TEST(Teleport, TheRobotCannotWalkDuringAFlightButSpinsOnce) {
    MechWorld w(kRoom);
    w.Frames(3);
    const Vec3 from = w.Feet();
    // Walking right is held for the whole test, so the flight has to ignore the input and the walk
    // has to resume without a new key press.
    w.Hold(1);
    // 12 units: longer than the spin, which is over before the robot arrives.
    w.teleport->TeleportTo({from.x + 12, from.y + 4}, false, false);
    EXPECT_FALSE(w.movement->canMove);
    float maxSpin = 0;
    while (w.teleport->isTeleporting) {
        w.Frame();
        maxSpin = std::max(maxSpin, Sprite(w)->transform().localRotationZ());
        // The robot goes straight to the target (the easing only changes the pace along the line).
        const Vec3 p = w.Feet();
        // The climb is 4 plus the added 0.05. Halfway along, 6 / 12 and 2.025 / 4.05 are both 0.5.
        EXPECT_NEAR((p.x - from.x) / 12, (p.y - from.y) / 4.05f, 0.02f);
    }
    EXPECT_FLOAT_EQ(w.Feet().x, from.x + 12);
    // The angle is sampled once a frame, so the largest value seen can fall a little short of a
    // full turn.
    EXPECT_NEAR(maxSpin, 360.f, 15.f);
    EXPECT_EQ(Sprite(w)->transform().localRotationZ(), 0.f);
    EXPECT_TRUE(w.movement->canMove);
    w.Frames(10);
    EXPECT_GT(w.Feet().x, from.x + 12) << "walks again once it has arrived";
    w.Hold(0);
}

TEST(Teleport, ASecondFlightEndsTheFirstAtItsTargetWithoutItsArrival) {
    MechWorld w(kRoom);
    w.Frames(3);
    const Vec3 from = w.Feet();
    w.teleport->TeleportTo({from.x + 10, from.y}, false, false);
    w.Frames(5);
    w.teleport->TeleportTo({from.x + 20, from.y}, false, false);
    // Checked before another frame runs: the second call itself moves the robot to the first
    // target and starts from there.
    EXPECT_FLOAT_EQ(w.Feet().x, from.x + 10) << "the first flight jumps to its end";
    EXPECT_TRUE(w.teleport->isTeleporting);
    EXPECT_FALSE(w.movement->canMove);
    ASSERT_TRUE(w.RunUntil([&] { return !w.teleport->isTeleporting; }, 240));
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.Feet().x, from.x + 20);
    // Two flights but one arrival sound, because the interrupted flight skips its landing effects.
    EXPECT_EQ(w.CountSound("teleportEnd"), 1);
}

TEST(Teleport, BeginAbandonsAFlightWhereItIs) {
    MechWorld w(kRoom);
    w.Frames(3);
    const Vec3 from = w.Feet();
    w.teleport->TeleportTo({from.x, 12}, false, false);
    w.Frames(10);
    // A changed scale makes the reset in Begin visible; otherwise the check for (1, 1, 1) would
    // pass without it.
    Sprite(w)->transform().SetLocalScale({0.5f, 0.5f, 1});
    w.teleport->Begin();
    // Begin leaves the robot in mid-air, short of the target height of 12, and does not finish the
    // trip as a second TeleportTo would.
    const Vec3 stopped = w.Feet();
    w.Frames(10);
    EXPECT_LT(stopped.y, 12.f);
    EXPECT_TRUE(w.teleport->isTeleporting) << "the flight's flags stay as it left them";
    EXPECT_FALSE(w.movement->canMove);
    EXPECT_EQ(Sprite(w)->transform().localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(Sprite(w)->transform().localRotationZ(), 0.f);
    EXPECT_EQ(w.CountSound("teleportEnd"), 0);
}

}  // namespace
}  // namespace pel::test
