// The robot's walking, climbing, falling and the edges of its movement, played through the input at the
// frame rates the game runs at.
#include <cmath>

#include <gtest/gtest.h>

#include "core/engine.h"
#include "player/play_world.h"
#include "player/teleport.h"
#include "progress/settings.h"

namespace pel::test {
namespace {

// Feet height of a robot put down on a floor whose top is at `top` (the level start and teleports put
// it 0.05 above).
constexpr float StandingY(float top) { return top + 0.05f; }

// A robot that came down by itself stops as soon as its ground probes, 0.1 under the feet, touch the
// floor; only a step that goes into the floor is put back on top. So it rests within 0.1 above it.
::testing::AssertionResult RestsOn(float feetY, float top) {
    if (feetY >= top - 1e-4f && feetY <= top + 0.1f + 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "feet at " << feetY << ", floor top at " << top;
}

class MovementAtFrameRate : public ::testing::TestWithParam<float> {
protected:
    float dt() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(FrameRates, MovementAtFrameRate, ::testing::ValuesIn(kFrameTimes),
                         [](const auto& p) { return std::to_string(int(std::lround(1 / p.param))) + "fps"; });

// A room with the robot at x = -6 on a floor whose top is at y = -1, and at x = 2 a wall of `wallHeight`
// cells (one cell high, it is the edge of a raised floor that runs on to the right).
std::vector<std::string> Room(int wallHeight) {
    return {
        "#.........#",                                  // y 6
        "#.........#",                                  // y 4
        wallHeight >= 2 ? "#.....#...#" : "#.........#",  // y 2
        "#.R...#####",                                  // y 0
        "###########",                                  // y -2
    };
}

TEST_P(MovementAtFrameRate, TheRobotSettlesOnTheFloorAndStands) {
    PlayWorld w(Room(2));
    w.Frames(2, dt());
    w.ClearSounds();  // on the very first frame the robot still probes from where the scene made it
    w.Run(1, dt());
    EXPECT_FLOAT_EQ(w.Feet().x, -6);
    EXPECT_NEAR(w.Feet().y, StandingY(-1), 1e-5);
    EXPECT_TRUE(w.movement->isGrounded);
    EXPECT_EQ(w.movement->centerGridPos, Vec2i(-6, 0));
    EXPECT_FALSE(w.Played("fall"));
}

TEST_P(MovementAtFrameRate, WalkingIntoAWallStopsAtTheWall) {
    PlayWorld w(Room(2));
    w.Frames(2, dt());
    w.Hold(1);
    w.Run(2.5f, dt());
    // The body edge stands 0.1 short of the wall, a fixed distance from the centre of the robot's cell.
    EXPECT_NEAR(w.Feet().x, 0 + 0.4f + 0.1f, 1e-4);
    EXPECT_NEAR(w.Feet().y, StandingY(-1), 1e-5);
    EXPECT_TRUE(w.movement->isFacingWall);
    EXPECT_FALSE(w.movement->isClimbing);
    EXPECT_EQ(w.movement->facing, 1);
}

TEST_P(MovementAtFrameRate, WalkingMovesAtTheWalkSpeed) {
    PlayWorld w(Room(2));
    w.Frames(2, dt());
    w.Hold(-1);
    w.Run(0.3f, dt());  // the first turn costs turningStopTime in controller mode
    const float x0 = w.Feet().x;
    w.Run(0.2f, dt());
    EXPECT_NEAR(x0 - w.Feet().x, Movement::defaultWalkSpeed * 0.2f, 0.02f);
}

struct LedgeCase {
    int wallHeight;
    bool climbs;
};

class LedgeTest : public ::testing::TestWithParam<std::tuple<LedgeCase, float>> {};

TEST_P(LedgeTest, OnlyALedgeOneCellHighIsClimbed) {
    auto [ledge, dt] = GetParam();
    PlayWorld w(Room(ledge.wallHeight));
    w.Frames(2, dt);
    w.Hold(1);
    bool climbed = false;
    for (int i = 0; i < int(2.5f / dt); ++i) {
        w.Frame(dt);
        climbed |= w.movement->isClimbing;
    }
    EXPECT_EQ(climbed, ledge.climbs);
    if (ledge.climbs) {
        // On top of the ledge, walking on towards the wall of the room.
        EXPECT_TRUE(RestsOn(w.Feet().y, 1));
        EXPECT_GT(w.Feet().x, 1.f);
        EXPECT_TRUE(w.movement->isGrounded);
        EXPECT_FALSE(w.Played("fallLand")) << "the little drop at the end of a climb is no landing";
    } else {
        EXPECT_NEAR(w.Feet().y, StandingY(-1), 1e-5);
        EXPECT_NEAR(w.Feet().x, 0.5f, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, LedgeTest,
                         ::testing::Combine(::testing::Values(LedgeCase{1, true}, LedgeCase{2, false}),
                                            ::testing::ValuesIn(kFrameTimes)),
                         [](const auto& p) {
                             return std::to_string(std::get<0>(p.param).wallHeight) + "cells_" +
                                    std::to_string(int(std::lround(1 / std::get<1>(p.param)))) + "fps";
                         });

// The robot on a ledge (top at y = 1) at x = -6, with the room floor (top at y = -3) beyond it.
std::vector<std::string> LedgeRoom() {
    return {
        "#.........#",  // y 6
        "#.R.......#",  // y 4: the robot stands on the ledge below
        "####......#",  // y 2
        "#.........#",  // y 0
        "#.........#",  // y -2
        "###########",  // y -4
    };
}

TEST_P(MovementAtFrameRate, WalkingOffALedgeFallsAndLandsOnTheFloorBelow) {
    PlayWorld w(LedgeRoom());
    w.Frames(2, dt());
    ASSERT_NEAR(w.Feet().y, StandingY(3), 1e-5);
    w.ClearSounds();
    w.Hold(1);
    float lowest = w.Feet().y;
    bool fell = false;
    for (int i = 0; i < int(1.2f / dt()); ++i) {
        w.Frame(dt());
        lowest = std::min(lowest, w.Feet().y);
        fell |= w.movement->wasFalling;
    }
    w.Hold(0);
    w.Run(1, dt());
    EXPECT_TRUE(fell);
    EXPECT_TRUE(RestsOn(w.Feet().y, -3));
    EXPECT_GE(lowest, -3 - 1e-4) << "the landing never sinks into the floor";
    EXPECT_TRUE(w.movement->isGrounded);
    EXPECT_FALSE(w.movement->wasFalling);
    EXPECT_TRUE(w.Played("fall"));
    EXPECT_TRUE(w.Played("fallLand"));
}

TEST_P(MovementAtFrameRate, ARobotInTheAirNeverDriftsMoreThanOneCellFromWhereItStood) {
    // A deep shaft beside the ledge: walking on while falling runs into the drift limit.
    PlayWorld w({
        "#.............#",  // y 6
        "#.R...........#",  // y 4
        "####..........#",  // y 2
        "#.............#",  // y 0
        "#.............#",  // y -2
        "#.............#",  // y -4
        "#.............#",  // y -6
        "#.............#",  // y -8
        "###############",  // y -10
    });
    w.Frames(2, dt());
    w.Hold(1);
    int lastStood = 0;
    float widest = 0;
    for (int i = 0; i < int(1.6f / dt()); ++i) {
        w.Frame(dt());
        if (w.movement->isGrounded) {
            lastStood = w.movement->lastWalkPosition;
        } else {
            widest = std::max(widest, w.Feet().x - float(lastStood));
        }
    }
    const float limit = 3 - 0.4f - 0.0625f;
    EXPECT_GT(widest, limit - 0.3f) << "the fall was long enough to meet the limit";
    EXPECT_LE(widest, limit + 1e-4f);
}

TEST_P(MovementAtFrameRate, ALongFrameMovesTheRobotAtMostHalfAUnitPerAxis) {
    PlayWorld w(LedgeRoom());
    w.Frames(2, dt());
    w.Hold(1);
    w.Run(0.3f, dt());
    const Vec3 before = w.Feet();
    w.Frame(0.5f);  // a hitch of half a second
    EXPECT_LE(std::fabs(w.Feet().x - before.x), 0.5f + 1e-5f);
    EXPECT_LE(std::fabs(w.Feet().y - before.y), 0.5f + 1e-5f);
}

struct OverlapCase {
    const char* name;
    Vec3 place;  // where the robot is put
    Vec2 step;   // expected displacement per second
};

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapTest, ARobotInsideASolidCellIsPushedOut) {
    const OverlapCase& c = GetParam();
    PlayWorld w({
        "#.........#",  // y 6
        "#.........#",  // y 4
        "#.......#.#",  // y 2: a solid cell over free air at x 6
        "#.R..###..#",  // y 0: solid cells at x 0, 2 and 4
        "###########",  // y -2
    });
    const float dt = 1.f / 60;
    w.Frames(2, dt);
    w.player->SetPosition(c.place);
    // The first frame in the new place measures the drift limit from where the robot stood before.
    w.Frame(dt);
    const Vec3 from = w.Feet();
    w.Frame(dt);
    EXPECT_TRUE(w.movement->isOverlapping);
    EXPECT_NEAR(w.Feet().x - from.x, c.step.x * dt, 1e-4);
    EXPECT_NEAR(w.Feet().y - from.y, c.step.y * dt, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapTest,
    ::testing::Values(
        // Both sides inside: away from the centre of the nearest cell.
        OverlapCase{"BothSidesLeftOfCentre", {-0.2f, -0.95f, 0}, {-5.5f, 0}},
        OverlapCase{"BothSidesRightOfCentre", {0.3f, -0.95f, 0}, {5.5f, 0}},
        OverlapCase{"OnlyTheLeftSide", {5.2f, -0.95f, 0}, {5.5f, 0}},
        OverlapCase{"OnlyTheRightSide", {-1.2f, -0.95f, 0}, {-5.5f, 0}},
        // Feet free, head inside the solid cell above.
        OverlapCase{"OnlyTheHead", {6.f, -0.5f, 0}, {0, -5.5f}}),
    [](const auto& p) { return p.param.name; });

// The robot at x -2 on an open floor whose top is at y 1, played at 60 frames a second.
const std::vector<std::string> kOpenFloor = {"#.........#", "#.........#", "#...R.....#", "###########"};
constexpr float kDt = 1.f / 60;

TEST(MovementTurnTest, InControllerModeAShortPressTheOtherWayOnlyTurns) {
    PlayWorld w(kOpenFloor);
    w.Frames(2, kDt);
    w.Hold(1);
    w.Run(0.5f, kDt);
    w.Hold(0);
    w.Frames(2, kDt);
    const float x = w.Feet().x;
    w.Hold(-1);
    w.Run(0.1f, kDt);  // shorter than turningStopTime
    w.Hold(0);
    w.Frame(kDt);
    EXPECT_EQ(w.movement->facing, -1);
    EXPECT_FLOAT_EQ(w.Feet().x, x) << "turned round without walking back";

    // Walking on from a turn made while walking does not stop.
    w.Hold(-1);
    w.Run(0.5f, kDt);
    const float x2 = w.Feet().x;
    w.Hold(1);
    w.Frames(3, kDt);
    EXPECT_GT(w.Feet().x, x2);
}

TEST(MovementTurnTest, InPointerModeTheRobotWalksAtOnceAtItsFractionOfTheSpeed) {
    PlayWorld w(kOpenFloor);
    PlayerInput::inputMode = PlayerInput::InputMode::MOUSE;
    w.Frames(2, kDt);
    w.Hold(-0.5f);
    w.Frames(2, kDt);  // the movement may read the walk input a frame after the input gave it
    EXPECT_LT(w.Feet().x, -2) << "no standing still after the turn";
    const float x = w.Feet().x;
    w.Run(0.2f, kDt);
    EXPECT_NEAR(x - w.Feet().x, 0.5f * Movement::defaultWalkSpeed * 0.2f, 1e-3);
}

TEST(MovementTurnTest, InControllerModeAPartialPushFromStandingNeverWalks) {
    PlayWorld w(kOpenFloor);
    w.Frames(2, kDt);
    w.Hold(0.5f);  // |1 - 0.5| > 0.1 counts as a turn every frame
    const float x = w.Feet().x;
    w.Run(0.5f, kDt);
    EXPECT_FLOAT_EQ(w.Feet().x, x);
    w.Hold(0.95f);
    w.Run(0.5f, kDt);
    EXPECT_GT(w.Feet().x, x + 1);
}

TEST(MovementStateTest, AStoppedRobotStillSettlesOntoTheFloorButNeitherWalksNorFalls) {
    PlayWorld w(kOpenFloor);
    w.Frames(2, kDt);
    w.movement->canMove = false;
    w.Hold(1);
    // Sunk a little into the floor: it is put back on top.
    w.player->SetPosition({-2, 0.9f, 0});
    w.Frames(2, kDt);
    EXPECT_NEAR(w.Feet().y, StandingY(1), 1e-5);
    const float x = w.Feet().x;
    w.Frames(3, kDt);
    EXPECT_FLOAT_EQ(w.Feet().x, x) << "no walking";
    // Up in the air: it stays there.
    w.player->SetPosition({-2, 3.5f, 0});
    w.Frames(3, kDt);
    EXPECT_FLOAT_EQ(w.Feet().y, 3.5f);
}

TEST(MovementStateTest, AMomentaryStopSkipsOneFrameAndThenMovesAgain) {
    PlayWorld w(kOpenFloor);
    w.Frames(2, kDt);
    w.Hold(1);
    w.Run(0.3f, kDt);
    w.movement->canMove = false;
    w.movement->StopMomentarily();
    const float x = w.Feet().x;
    w.Frame(kDt);
    EXPECT_FLOAT_EQ(w.Feet().x, x);
    EXPECT_TRUE(w.movement->canMove) << "a momentary stop re-enables movement even when it was off";
    w.Frames(2, kDt);
    EXPECT_GT(w.Feet().x, x);
}

TEST(MovementStateTest, TheWalkSpeedComesFromTheSetting) {
    const float expected[] = {4.125f, 4.8125f, 5.5f, 6.0833333f, 6.6666667f, 7.25f, 7.8333333f, 8.4166667f, 9.f};
    for (int v = 0; v <= 8; ++v) EXPECT_NEAR(Movement::WalkSpeedForSliderPosition(v), expected[v], 1e-5) << v;
    // A hand-edited file beyond the slider's ends walks at the nearest end's speed.
    EXPECT_FLOAT_EQ(Movement::WalkSpeedForSliderPosition(-40), 4.125f);
    EXPECT_FLOAT_EQ(Movement::WalkSpeedForSliderPosition(1000), 9.f);
    PlayWorld w({"#.........#", "#...R.....#", "###########"});
    // The robot reads the setting before its first frame.
    Settings::SetInt("walkSpeed", 8);
    w.Frame(kDt);
    EXPECT_FLOAT_EQ(w.movement->WalkSpeed, 9.f);
}

TEST(MovementLevelEventTest, AtTheLevelsEndTheRobotRisesOutOfView) {
    PlayWorld w(kOpenFloor);
    w.Frames(3, kDt);
    const float x = w.Feet().x;
    w.movement->End();
    EXPECT_FALSE(w.movement->canMove);
    auto* teleport = w.player->GetComponent<Teleport>();
    ASSERT_TRUE(w.world().StepUntil([&] { return !teleport->isTeleporting; }, 120, kDt));
    EXPECT_NEAR(w.Feet().y, 12.05f, 1e-3);
    EXPECT_TRUE(w.movement->canMove);
    EXPECT_FLOAT_EQ(w.Feet().x, x);
    EXPECT_TRUE(w.Played("teleportBegin"));
    EXPECT_TRUE(w.Played("teleportEnd"));
}

}  // namespace
}  // namespace pel::test
