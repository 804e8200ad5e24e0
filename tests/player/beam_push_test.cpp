// How beams move the robot: lifted by upward beams, helped or held back by sideways ones, and the slow
// slide off a beam's edge; and why a falling robot does not grab a ledge on its way down.
#include <cmath>

#include <gtest/gtest.h>

#include "blocks/block_behaviour.h"
#include "core/engine.h"
#include "player/play_world.h"

namespace pel::test {
namespace {

// A beam emitter facing `dir` at `at` whose beam fills `cells` (placed by hand: the beam's own logic is
// not what these tests are about).
GameObject* Beam(PlayWorld& w, Vec2i at, Dir dir, const std::vector<Vec2i>& cells) {
    GameObject* o = w.engine().CreateObject("Beam emitter");
    o->SetPosition(Vec3(float(at.x), float(at.y), 0));
    auto* block = o->AddComponent<MovableBlock>();
    block->dir = dir;
    auto* b = o->AddComponent<BlockBehaviour>();
    for (Vec2i c : cells) b->AddMapEffect(Vec2(c), EffectType::Beam);
    return o;
}

class BeamPushTest : public ::testing::TestWithParam<float> {
protected:
    float dt() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(FrameRates, BeamPushTest, ::testing::ValuesIn(kFrameTimes),
                         [](const auto& p) { return std::to_string(int(std::lround(1 / p.param))) + "fps"; });

const std::vector<std::string> kTall = {
    "#...........#",  // y 10
    "#...........#",  // y 8
    "#...........#",  // y 6
    "#...........#",  // y 4
    "#...........#",  // y 2
    "#...R.......#",  // y 0
    "#############",  // y -2
};

TEST_P(BeamPushTest, AnUpwardBeamLiftsTheRobotAndHoldsItNearTheTop) {
    PlayWorld w(kTall, {-10, 10});
    w.Frames(2, dt());
    // Up from the floor at x -2 through y 0, 2 and 4.
    Beam(w, {-2, -2}, Dir::Up, {{-2, 0}, {-2, 2}, {-2, 4}});
    w.Frame(dt());
    EXPECT_TRUE(w.movement->isPushed);
    EXPECT_TRUE(w.movement->isPushedUp);
    w.Run(2, dt());
    float lowest = 100, highest = -100;
    bool grounded = false;
    for (int i = 0; i < int(1 / dt()); ++i) {
        w.Frame(dt());
        lowest = std::min(lowest, w.Feet().y);
        highest = std::max(highest, w.Feet().y);
        grounded |= w.movement->isGrounded;
    }
    EXPECT_FALSE(grounded);
    // Bobbing around the top of the beam, whose last cell ends at y 5.
    EXPECT_GT(lowest, 3.f);
    EXPECT_LT(highest, 7.f);
}

TEST_P(BeamPushTest, ASidewaysBeamAddsToWalkingOnly) {
    PlayWorld w(kTall, {-10, 10});
    w.Frames(2, dt());
    Beam(w, {-8, 0}, Dir::Right, {{-6, 0}, {-4, 0}, {-2, 0}, {0, 0}, {2, 0}, {4, 0}, {6, 0}});
    // Standing still in it: not moved.
    w.Run(0.3f, dt());
    EXPECT_NEAR(w.Feet().x, -2, 1e-4);
    w.Hold(1);
    w.Run(0.3f, dt());
    float x = w.Feet().x;
    w.Run(0.2f, dt());
    EXPECT_NEAR(w.Feet().x - x, (Movement::defaultWalkSpeed + 3) * 0.2f, 0.02f);
    w.Hold(0);
    w.Frames(2, dt());
    w.Hold(-1);
    w.Run(0.3f, dt());
    x = w.Feet().x;
    w.Run(0.2f, dt());
    EXPECT_NEAR(x - w.Feet().x, (Movement::defaultWalkSpeed - 3) * 0.2f, 0.02f) << "walking against it is slower";
}

TEST_P(BeamPushTest, StandingAtTheEdgeOfABeamSlidesOffItSlowly) {
    PlayWorld w(kTall, {-10, 10});
    w.Frames(2, dt());
    Beam(w, {0, -2}, Dir::Up, {{0, 0}, {0, 2}});
    // The robot's cell is x -2, its right side reaches into the beam's column.
    w.player->SetPosition({-1.05f, -0.95f, 0});
    w.Frames(2, dt());
    const float x = w.Feet().x;
    w.Run(0.2f, dt());
    EXPECT_FALSE(w.movement->isPushed);
    EXPECT_NEAR(w.Feet().x - x, -0.2f, 0.02f) << "one unit per second away from the beam";
    w.Run(1, dt());
    EXPECT_LE(w.Feet().x + 0.4f, -1.f + 1e-3f) << "and stops once clear of it";
}

TEST_P(BeamPushTest, AFallingRobotDoesNotClimbTheWallItFallsPast) {
    PlayWorld w({
        "#...........#",  // y 8
        "#...........#",  // y 6
        "#...........#",  // y 4
        "#.....#.....#",  // y 2: a pillar at x 2, two cells high
        "#...R.#.....#",  // y 0
        "#############",  // y -2
    }, {-10, 8});
    w.Frames(2, dt());
    w.player->SetPosition({1.f, 6.f, 0});
    w.Hold(1);
    bool climbed = false, wasFalling = false;
    for (int i = 0; i < int(1.5f / dt()); ++i) {
        w.Frame(dt());
        climbed |= w.movement->isClimbing;
        wasFalling |= w.movement->wasFalling;
    }
    EXPECT_TRUE(wasFalling);
    EXPECT_FALSE(climbed) << "walking into the pillar's top while falling past it";
    EXPECT_LT(w.Feet().y, 0.f);
    EXPECT_TRUE(w.movement->isGrounded);
}

TEST_P(BeamPushTest, AnUpwardBeamLetsAFallingRobotClimbOntoALedge) {
    PlayWorld w({
        "#...........#",  // y 8
        "#...........#",  // y 6
        "#...........#",  // y 4
        "#.....###...#",  // y 2: a ledge at x 2..6, top at y 3
        "#...R.###...#",  // y 0
        "#############",  // y -2
    }, {-10, 8});
    w.Frames(2, dt());
    Beam(w, {0, -2}, Dir::Up, {{0, 0}, {0, 2}});
    w.player->SetPosition({0.5f, 0.5f, 0});
    w.Hold(1);
    bool climbed = false, fellFirst = false;
    for (int i = 0; i < int(2 / dt()) && !(w.movement->isGrounded && w.Feet().y > 2.9f); ++i) {
        const bool wasFalling = w.movement->wasFalling;
        w.Frame(dt());
        if (w.movement->isClimbing && !climbed) fellFirst = wasFalling;
        climbed |= w.movement->isClimbing;
    }
    EXPECT_TRUE(climbed);
    EXPECT_TRUE(fellFirst) << "in the air inside the beam the robot counts as falling";
    EXPECT_GT(w.Feet().y, 2.9f) << "up on the ledge";
    EXPECT_GT(w.Feet().x, 0.7f) << "standing on its edge";
}

}  // namespace
}  // namespace pel::test
