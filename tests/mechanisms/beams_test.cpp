// The beam on the grid: how far it walks, what it marks, what it pushes and powers, how it looks, and how
// it lives on for a moment after being switched off.
#include <gtest/gtest.h>

#include "beams_mech_world.h"
#include "blocks/beam_behaviour.h"
#include "blocks/beamable.h"
#include "blocks/movable_block.h"
#include "core/engine.h"
#include "core/scene2d/particle_emitter.h"
#include "grid/block_map_element_handler.h"

namespace pel {
namespace {

using test::beams::BeamsWorld;
using test::beams::Piece;
using test::beams::CellRun;

const Piece kBeamRight{'>', "templates/blocks/beam", "Beam", Dir::Right};

// The beam can hold segments that are hidden or null, so the size of the list alone says nothing
// about what is visible.
int ShownSegments(const BeamBehaviour& beam) {
    int n = 0;
    for (auto& s : beam.beamVFXSprites) n += s && s->activeSelf();
    return n;
}

// With n = 5 the emitter is at x = -8 and the wall at x = 2. The length of 10 includes the struck
// cell, but only the 4 free cells before it are marked and drawn. The case n = 1 is the edge: the
// wall is struck, yet there is no free cell to draw in.
TEST(BeamTest, AWallNCellsAwayIsWalkedToAndStruck) {
    for (int n : {1, 2, 5}) {
        SCOPED_TRACE("wall " + std::to_string(n) + " cells away");
        BeamsWorld w;
        w.LoadLevel({"#>" + std::string(size_t(n - 1), '.') + "#"}, {kBeamRight}, {-10, 0});
        w.Step(3);
        auto* beam = w.Get<BeamBehaviour>("Beam");
        ASSERT_NE(beam, nullptr);
        const Vec2i start = w.CellOf('>'), wall = start + Vec2i(2 * n, 0);
        EXPECT_EQ(beam->currentMaxDistance, 2.f * float(n));
        EXPECT_TRUE(beam->isHit);
        EXPECT_EQ(beam->hitPos, wall);
        EXPECT_EQ(test::beams::EffectCells(*w.map, *beam), CellRun(start + Vec2i(2, 0), {2, 0}, n - 1))
            << "every walked cell but the struck one is marked";
        EXPECT_EQ(ShownSegments(*beam), n - 1);
        ParticleEmitter* hit = beam->beamHitPS.get();
        ASSERT_NE(hit, nullptr);
        if (n == 1) {
            // Nothing of the beam is drawn against a wall right in front of the emitter.
            EXPECT_FALSE(hit->isPlaying());
            EXPECT_FALSE(beam->beamPS->isPlaying());
        } else {
            EXPECT_TRUE(hit->isPlaying());
            EXPECT_FLOAT_EQ(hit->gameObject()->position().x, float(wall.x) - 0.25f) << "a quarter unit before the wall";
            EXPECT_FLOAT_EQ(hit->gameObject()->position().y, float(wall.y));
            // The stream is half a unit longer than the marked cells: 8.5 units for the 4 cells of
            // n = 5.
            EXPECT_FLOAT_EQ(beam->beamPSLength, 2.f * float(n - 1) + 0.5f);
            EXPECT_TRUE(beam->beamPS->isPlaying());
            EXPECT_TRUE(beam->sprayPS->isPlaying());
        }
        EXPECT_EQ(w.CountSound("blockPush"), 0);
    }
}

// The row has 24 free cells, or 48 units, so the range of 40 runs out before the wall. As nothing
// is struck, the last cell is marked like the others: 20 cells, with hitPos on the twentieth.
TEST(BeamTest, AFreeBeamRunsTheManagersFullRangeWithoutASplash) {
    BeamsWorld w;
    w.LoadLevel({"#>" + std::string(24, '.') + "#"}, {kBeamRight}, {-26, 0});
    w.Step(3);
    auto* beam = w.Get<BeamBehaviour>("Beam");
    EXPECT_EQ(beam->currentMaxDistance, 40.f);
    EXPECT_FALSE(beam->isHit);
    EXPECT_EQ(test::beams::EffectCells(*w.map, *beam).size(), 20u);
    EXPECT_EQ(beam->hitPos, w.CellOf('>') + Vec2i(40, 0));
    EXPECT_EQ(ShownSegments(*beam), 20);
    EXPECT_FALSE(beam->beamHitPS->isPlaying()) << "not shortened and nothing struck";
}

// A beam spends its first frame waiting: it is already known to the manager, but hitPos still lies
// on the emitter and no cell is marked. The second frame does the first real walk. This is why the
// other beam tests step several frames before they look.
TEST(BeamTest, TheFirstFrameDoesNothing) {
    BeamsWorld w;
    w.LoadLevel({"#>...#"}, {kBeamRight}, {-10, 0});
    w.Step(1);
    auto* beam = w.Get<BeamBehaviour>("Beam");
    EXPECT_FALSE(beam->isWaiting) << "the waiting frame is over";
    EXPECT_TRUE(w.beams->FindBeam(beam)) << "registered before its first frame";
    EXPECT_TRUE(test::beams::EffectCells(*w.map, *beam).empty());
    EXPECT_EQ(beam->hitPos, w.CellOf('>'));
    EXPECT_FALSE(beam->beamPS->isPlaying());
    EXPECT_EQ(ShownSegments(*beam), 0);
    w.Step(1);
    EXPECT_EQ(test::beams::EffectCells(*w.map, *beam).size(), 3u);
}

TEST(BeamTest, ABeamPushesABlockCellByCellUntilItCannotMove) {
    BeamsWorld w;
    w.LoadLevel({"#>.b.....#"}, {kBeamRight, {'b', "test/basic", "Box"}}, {-10, 0});
    auto* beam = w.Get<BeamBehaviour>("Beam");
    auto* box = w.Get<MovableBlock>("Box");
    const Vec2i wallSide = w.CellOf('b') + Vec2i(10, 0);
    // Seeded with the starting cell, so the list ends up one longer than the number of pushes.
    std::vector<Vec2i> targets{Utils::SnapToGridInt(box->targetPos)};
    for (int frame = 0; frame < 600; ++frame) {
        w.Step(1);
        const Vec2i now = Utils::SnapToGridInt(box->targetPos);
        // targetPos jumps a whole cell on the frame of the push while the block itself glides
        // after it, so comparing targets catches each push once.
        if (now != targets.back()) {
            EXPECT_EQ(now, targets.back() + Vec2i(2, 0)) << "one cell per push";
            EXPECT_EQ(beam->hitPos, targets.back()) << "the beam stops at the block's old cell on the push frame";
            targets.push_back(now);
        }
        // Reaching the last cell is not enough: the glide must be over and the beam must have
        // followed before the final state is checked. Otherwise the loop gives up after 600
        // frames, which is 10 seconds.
        if (now == wallSide && !box->isMoving && beam->hitPos == wallSide) break;
    }
    EXPECT_EQ(targets.size(), 6u) << "pushed five times";
    EXPECT_EQ(Utils::SnapToGridInt(box->targetPos), wallSide);
    EXPECT_EQ(w.map->GetMapElementPos(box->mapHandler->element()), wallSide);
    EXPECT_EQ(w.CountSound("blockPush"), 5);
    w.Step(30);
    EXPECT_EQ(Utils::SnapToGridInt(box->targetPos), wallSide) << "against the wall it stays";
    // From x = -8 the beam marks x = -6 to 4 and strikes the box at x = 6, which gives 6 cells.
    EXPECT_EQ(test::beams::EffectCells(*w.map, *beam), CellRun(w.CellOf('>') + Vec2i(2, 0), {2, 0}, 6));
}

// Nothing was pushed here, so no keep-alive begins, and a single frame is enough to clear the
// marked cells and the manager's entry. Dropping the block back into its cell switches the beam on
// again, which needs a few frames to register and walk once more.
TEST(BeamTest, ABeamSwitchedOffWithoutARecentPushIsGoneOnTheNextFrame) {
    BeamsWorld w;
    w.LoadLevel({"#>...#"}, {kBeamRight}, {-10, 0});
    w.Step(3);
    auto* beam = w.Get<BeamBehaviour>("Beam");
    ASSERT_EQ(test::beams::EffectCells(*w.map, *beam).size(), 3u);
    ASSERT_TRUE(beam->block->Lift());
    w.Step(1);
    EXPECT_FALSE(beam->isActivated) << "lifting switches the beam off";
    EXPECT_FALSE(beam->keepBeamAlive);
    EXPECT_TRUE(test::beams::BeamCellsOf(*w.map, beam->gameObject()).empty());
    EXPECT_EQ(w.beams->FindBeam(beam), nullptr) << "no longer simulated";
    EXPECT_FALSE(beam->beamPS->gameObject()->activeSelf()) << "the stream is hidden while off";

    beam->block->DropTo(w.CellOf('>'));
    w.Step(3);
    EXPECT_TRUE(beam->isActivated);
    EXPECT_TRUE(w.beams->FindBeam(beam));
    EXPECT_EQ(test::beams::EffectCells(*w.map, *beam).size(), 3u) << "back on after the drop";
}

// A block that settles fast enough for a kept beam to push it again within the keep-alive's push window.
const char* kFastBlockData =
    "asset BlockData\n"
    "  floatSpeed = 40\n";

// The second row of free cells gives the lifted emitter somewhere to be carried. The test then
// follows the kept beam until it ends and checks both sides of its time limit.
TEST(BeamTest, AKeptBeamPushesOnFromItsOldCellForAtMostItsKeepAliveTime) {
    BeamsWorld w;
    w.world.WriteAsset("test/fast.asset", kFastBlockData);
    w.LoadLevel({"#>b" + std::string(24, '.') + "#", "#" + std::string(26, '.') + "#"},
                {kBeamRight, {'b', "test/basic", "Box", Dir::Up, "  component MovableBlock\n    data = data:test/fast\n"}},
                {-26, 0});
    auto* beam = w.Get<BeamBehaviour>("Beam");
    auto* box = w.Get<MovableBlock>("Box");
    const Vec2i emitter = w.CellOf('>');
    // The box starts 2 units from the emitter, so 6 units away means at least two pushes, and the
    // beam is well under way before the lift.
    ASSERT_TRUE(w.StepUntil([&] { return Utils::SnapToGridInt(box->targetPos).x >= emitter.x + 6; }));
    // Lift right after a push. The beam notices the lift on its next frame and keeps the cell the block
    // stands on then; carrying the emitter away and turning it afterwards does not move the kept beam.
    ASSERT_TRUE(w.StepUntil([&] { return beam->previousPushTime == float(Time::time()); }));
    const int pushedTo = Utils::SnapToGridInt(box->targetPos).x;
    ASSERT_TRUE(beam->block->Lift());
    w.Step(1);
    ASSERT_TRUE(beam->keepBeamAlive);
    const float keptAt = beam->keepBeamAliveStartTime;
    EXPECT_EQ(beam->keepBeamAlivePos, emitter);
    EXPECT_EQ(beam->keepBeamAliveDir, Dir::Right);
    beam->block->SetTargetPos({float(emitter.x), float(emitter.y) - 2, 0});
    beam->block->Turn(Dir::Up);
    w.Step(1);
    EXPECT_EQ(beam->keepBeamAlivePos, emitter);
    EXPECT_EQ(beam->keepBeamAliveDir, Dir::Right);
    std::vector<Vec2i> kept = test::beams::EffectCells(*w.map, *beam);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.front(), emitter + Vec2i(2, 0)) << "the kept beam runs from the old cell the old way";

    float lastPush = beam->previousPushTime;
    // The assertion inside also bounds the loop: a beam that never ended would fail two frames
    // after its limit instead of running on. lastPush is read after each step and so holds the
    // final push when the loop ends.
    while (beam->keepBeamAlive) {
        w.Step(1);
        lastPush = beam->previousPushTime;
        ASSERT_LE(Time::time(), keptAt + BeamBehaviour::keepBeamAliveTimeMax + 2 * BeamsWorld::kDt);
    }
    // The box moves in steps of 2, so being more than 2 past pushedTo means at least two further
    // pushes after the lift.
    EXPECT_GT(Utils::SnapToGridInt(box->targetPos).x, pushedTo + 2) << "it went on pushing after the lift";
    EXPECT_LE(lastPush, keptAt + BeamBehaviour::keepBeamAliveTimeMax);
    // The thousandth of a second allows for rounding in the float time stamps.
    EXPECT_GE(float(Time::time()), keptAt + BeamBehaviour::keepBeamAliveTimeMax - 0.001f)
        << "it lived until its longest keep-alive";
    EXPECT_TRUE(test::beams::BeamCellsOf(*w.map, beam->gameObject()).empty());
    EXPECT_EQ(w.beams->FindBeam(beam), nullptr);
    const int stoppedAt = Utils::SnapToGridInt(box->targetPos).x;
    w.Step(30);
    EXPECT_EQ(Utils::SnapToGridInt(box->targetPos).x, stoppedAt);
}

TEST(BeamTest, AKeptBeamEndsSoonAfterItsLastPushAndPowersNothing) {
    // A beamable that does not stop the beam, lying between the emitter and a slow block.
    BeamsWorld w;
    // The letter s has no piece and is just a free cell at (-12, 0), where the extra scene text
    // puts the sensor. Its handler type None lets the beam pass through to the box behind it.
    w.LoadLevel({"#>sb" + std::string(10, '.') + "#"},
                {kBeamRight, {'b', "test/basic", "Box"}}, {-16, 0},
                "object Sensor\n  at (-12, 0)\n  component Beamable\n  component BlockMapElementHandler\n    type = None\n");
    auto* beam = w.Get<BeamBehaviour>("Beam");
    auto* sensor = w.Get<Beamable>("Sensor");
    // Both conditions must hold in the same frame, so that the sensor is known to be powered when
    // the lift comes right after a push.
    ASSERT_TRUE(w.StepUntil([&] { return beam->previousPushTime == float(Time::time()) && sensor->isBeamed; }));
    ASSERT_TRUE(beam->block->Lift());
    w.Step(1);
    ASSERT_TRUE(beam->keepBeamAlive);
    const float lastPush = beam->previousPushTime;
    // A beamable stays powered for two frame times after its last contact, so only the third frame
    // can show that the kept beam no longer powers it.
    w.Step(3);
    EXPECT_FALSE(sensor->isBeamed) << "a kept beam powers nothing";
    EXPECT_FALSE(beam->activatesBeamable);
    ASSERT_TRUE(w.StepUntil([&] { return !beam->keepBeamAlive; }, 60));
    // The end is pinned from both sides: not before the push window has passed, and less than two
    // frames after it.
    EXPECT_GE(float(Time::time()), lastPush + BeamBehaviour::extendKeepBeamAliveTimeOnPush - 0.001f);
    EXPECT_LT(float(Time::time()), lastPush + BeamBehaviour::extendKeepBeamAliveTimeOnPush + 2 * BeamsWorld::kDt)
        << "the block settles too slowly for a second push, so the beam ends one push window after the last";
}

TEST(BeamTest, ABeamableStaysPoweredForTwoFrameTimesAfterItsLastContact) {
    BeamsWorld w;
    GameObject* o = w.world.engine().CreateObject("Sensor");
    auto* b = o->AddComponent<Beamable>();
    w.Step(1);
    EXPECT_FALSE(b->isBeamed) << "never touched";
    // The contact is made between frames and so carries the time of the frame just run, which is t
    // in the count below.
    b->ReceiveBeam();
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        w.Step(1);
        seen.push_back(b->isBeamed);
    }
    // Contact at t; the frames at t + dt and t + 2dt still count, t + 3dt does not.
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false, false}));
}

// The receptor is both solid and beamable, so the beam stops at it like at a wall and powers it at
// the same time, unlike the sensor above, which the beam passes through. It stands 3 cells from
// the emitter, and hitPos is its own cell.
TEST(BeamTest, ABeamStruckReceptorIsPoweredAndTheBeamEndsOnIt) {
    BeamsWorld w;
    w.LoadLevel({"#>..R#"}, {kBeamRight, {'R', "templates/blocks/receptor-red", "Receptor"}}, {-10, 0});
    w.Step(4);
    auto* beam = w.Get<BeamBehaviour>("Beam");
    EXPECT_TRUE(beam->activatesBeamable);
    EXPECT_TRUE(beam->isHit) << "a receptor is solid";
    EXPECT_EQ(beam->hitPos, w.CellOf('R'));
    EXPECT_TRUE(w.Get<Beamable>("Receptor")->isBeamed);
    EXPECT_TRUE(beam->beamHitPS->isPlaying());
}

}  // namespace
}  // namespace pel
