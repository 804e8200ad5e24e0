// Beams stopping at each other: right-angle crossings, head-on meetings, parallel beams, kept beams, chains
// of collisions and the per-frame work limit.
#include <gtest/gtest.h>

#include <functional>

#include "beams_mech_world.h"
#include "blocks/beam_behaviour.h"
#include "blocks/movable_block.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/scene2d/particle_emitter.h"

namespace pel {
namespace {

using test::beams::BeamsWorld;
using test::beams::Piece;
using test::beams::CellRun;

const std::string kBeam = "templates/blocks/beam";

// Both update orders are played because each beam's length depends on the other's path, and the
// result must not depend on which updates first. With the origin at (-8, 4) and cells 2 units
// apart, the emitters stand at (-6, 2) and (0, -2), so the paths cross at (0, 2). That is 6 units
// from Across and 4 from Upward; a beam cut by another ends one cell short, hence lengths of 4 and
// 2.
TEST(BeamCollisionTest, BeamsCrossingAtARightAngleBothStopShortOfTheCrossing) {
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "reversed update order" : "creation order");
        BeamsWorld w;
        w.world.engine().SetReverseUpdateOrder(reverse);
        w.LoadLevel({"#########",
                     "#>......#",
                     "#.......#",
                     "#...^...#",
                     "#########"},
                    {{'>', kBeam, "Across", Dir::Right}, {'^', kBeam, "Upward", Dir::Up}}, {-8, 4});
        w.Step(4);
        auto* across = w.Get<BeamBehaviour>("Across");
        auto* upward = w.Get<BeamBehaviour>("Upward");
        const Vec2i crossing(w.CellOf('^').x, w.CellOf('>').y);
        EXPECT_EQ(across->currentMaxDistance, 4.f);
        EXPECT_EQ(upward->currentMaxDistance, 2.f);
        EXPECT_EQ(test::beams::EffectCells(*w.map, *across), CellRun(w.CellOf('>') + Vec2i(2, 0), {2, 0}, 2));
        EXPECT_EQ(test::beams::EffectCells(*w.map, *upward), CellRun(w.CellOf('^') + Vec2i(0, 2), {0, 2}, 1));
        EXPECT_EQ(across->hitPos, crossing) << "both end in the crossing cell, which neither marks";
        EXPECT_EQ(upward->hitPos, crossing);
        // Meeting a beam does not count as a strike, so isHit stays false although hitPos lies one
        // cell beyond currentMaxDistance.
        EXPECT_FALSE(across->isHit);
        EXPECT_TRUE(across->beamHitPS->isPlaying()) << "a shortened beam splashes where it meets the other";
    }
}

// The meeting cell is gap / 2 + 1 in whole numbers, and neither beam covers it, so the two covered
// counts add up to gap - 1. For an even gap the first beam gets the extra cell: with gap 4 it
// covers cells 1 and 2, both end in cell 3, and the second beam covers only cell 4.
TEST(BeamCollisionTest, HeadOnBeamsMeetInOneCellNearTheMiddle) {
    struct Case {
        int gap;          // free cells between the two emitters
        int firstCells;   // cells covered by the beam listed first
        int secondCells;
        int meeting;      // the meeting cell, counted in cells from the first emitter
    };
    for (Case c : {Case{1, 0, 0, 1}, Case{2, 1, 0, 2}, Case{3, 1, 1, 2}, Case{4, 2, 1, 3}, Case{7, 3, 3, 4}}) {
        SCOPED_TRACE("gap " + std::to_string(c.gap));
        BeamsWorld w;
        w.LoadLevel({"#>" + std::string(size_t(c.gap), '.') + "<#"},
                    {{'>', kBeam, "First", Dir::Right}, {'<', kBeam, "Second", Dir::Left}}, {-10, 0});
        w.Step(4);
        auto* first = w.Get<BeamBehaviour>("First");
        auto* second = w.Get<BeamBehaviour>("Second");
        const Vec2i a = w.CellOf('>'), b = w.CellOf('<');
        EXPECT_EQ(test::beams::EffectCells(*w.map, *first), CellRun(a + Vec2i(2, 0), {2, 0}, c.firstCells));
        EXPECT_EQ(test::beams::EffectCells(*w.map, *second), CellRun(b - Vec2i(2, 0), {-2, 0}, c.secondCells));
        const Vec2i meet = a + Vec2i(2 * c.meeting, 0);
        EXPECT_EQ(first->hitPos, meet);
        EXPECT_EQ(second->hitPos, meet);
    }
}

// Without a free cell between them there is nowhere to meet, so each beam strikes the other's
// block as it would a wall. The length of 2 is the full step to that block, because a struck cell
// counts towards the length while a meeting cell does not.
TEST(BeamCollisionTest, AdjacentEmittersFacingEachOtherStrikeEachOther) {
    // Walls right behind both blocks: each beam pushes the other block, and with free cells behind them
    // the pushes would part them and turn this into a head-on meeting across a gap.
    BeamsWorld w;
    w.LoadLevel({"#><#"}, {{'>', kBeam, "First", Dir::Right}, {'<', kBeam, "Second", Dir::Left}}, {-4, 0});
    w.Step(4);
    for (const char* name : {"First", "Second"}) {
        SCOPED_TRACE(name);
        auto* beam = w.Get<BeamBehaviour>(name);
        EXPECT_EQ(beam->currentMaxDistance, 2.f);
        EXPECT_TRUE(beam->isHit);
        EXPECT_TRUE(test::beams::EffectCells(*w.map, *beam).empty());
        // Each beam is still simulated here, but a strike on a block creates no link between the
        // two entries.
        EXPECT_EQ(w.beams->FindBeam(beam)->collidingBeam, nullptr);
    }
    EXPECT_EQ(w.Get<BeamBehaviour>("First")->hitPos, w.CellOf('<'));
}

// A beam that starts with isActivated = false is still simulated by the manager and cuts Across at
// (0, 2), right above the dormant emitter. Only the change from on to off takes its entry out, so
// the test has to switch it on first. Across then runs the 7 cells to the wall, 14 units from its
// emitter.
TEST(BeamCollisionTest, AnEmitterNeverSwitchedOnStillStopsBeamsUntilItIsSwitchedOnAndOff) {
    BeamsWorld w;
    w.LoadLevel({"#########",
                 "#>......#",
                 "#...^...#",
                 "#########"},
                {{'>', kBeam, "Across", Dir::Right},
                 {'^', kBeam, "Dormant", Dir::Up, "  component BeamBehaviour\n    isActivated = false\n"}},
                {-8, 4});
    w.Step(4);
    auto* across = w.Get<BeamBehaviour>("Across");
    auto* dormant = w.Get<BeamBehaviour>("Dormant");
    EXPECT_TRUE(test::beams::BeamCellsOf(*w.map, dormant->gameObject()).empty()) << "it draws and marks nothing";
    EXPECT_EQ(across->hitPos, Vec2i(w.CellOf('^').x, w.CellOf('>').y)) << "but its unseen path stops the other";
    dormant->Activate();
    w.Step(3);
    dormant->Deactivate();
    w.Step(3);
    EXPECT_EQ(w.beams->FindBeam(dormant), nullptr);
    EXPECT_TRUE(across->isHit) << "free again: it runs to the wall";
    EXPECT_EQ(across->hitPos, w.CellOf('>') + Vec2i(14, 0));
}

// Beams made in code, with blocks that are not in the map, so the collision rules alone decide.
class BeamManagerTest : public ::testing::Test {
protected:
    BeamsWorld w;
    // Builds a beam that is ready for a direct UpdateCollisions call. No frame is stepped
    // afterwards, so the usual registration on the way to the first frame does not happen and is
    // done by hand. The range is copied from the manager at this moment, so a test that wants
    // another range must set it on the manager before making its beams.
    BeamBehaviour* Beam(const std::string& name, Vec2i cell, Dir dir) {
        GameObject* o = w.world.engine().CreateObject(name);
        o->SetPosition({float(cell.x), float(cell.y), 0});
        auto* block = o->AddComponent<MovableBlock>();
        block->dir = dir;
        auto* beam = o->AddComponent<BeamBehaviour>();
        beam->maxDistance = beam->currentMaxDistance = float(w.beams->maxDistance);
        w.beams->RegisterBeam(beam);
        return beam;
    }
    // Returns a reference to the manager's own entry, since the tests compare the addresses of
    // entries with collidingBeam links. The beam must be registered, because the result of
    // FindBeam is dereferenced unchecked.
    const BeamCollisionManager::Beam& Sim(BeamBehaviour* b) { return *w.beams->FindBeam(b); }
};

// Beam() has already registered A, so the explicit call is the duplicate and must leave the list
// at one entry.
TEST_F(BeamManagerTest, RegistrationIsOncePerBeamAndRemovalTakesItOut) {
    BeamBehaviour* a = Beam("A", {0, 0}, Dir::Right);
    w.beams->RegisterBeam(a);
    EXPECT_EQ(w.beams->beams.size(), 1u);
    EXPECT_EQ(w.beams->beams[0]->block.get(), a->block.get());
    w.beams->RemoveBeam(a);
    EXPECT_TRUE(w.beams->beams.empty());
    Beam("B", {0, 0}, Dir::Up);
    w.beams->ClearBeamCollisions();
    EXPECT_TRUE(w.beams->beams.empty());
}

// A covers x = 2 to 40 and B covers x = 6 to 44 in the same row, so they share every cell from 6
// to 40. B's block at (4, 0) does not stop A either, as it has no element in the map.
TEST_F(BeamManagerTest, ParallelBeamsOverlappingTheSameCellsDoNotShortenEachOther) {
    BeamBehaviour* a = Beam("A", {0, 0}, Dir::Right);
    BeamBehaviour* b = Beam("B", {4, 0}, Dir::Right);
    w.beams->UpdateCollisions();
    EXPECT_EQ(a->currentMaxDistance, 40.f);
    EXPECT_EQ(b->currentMaxDistance, 40.f);
    EXPECT_TRUE(Sim(a).PathContains({8, 0}));
    EXPECT_TRUE(Sim(b).PathContains({8, 0}));
    EXPECT_EQ(Sim(a).collidingBeam, nullptr);
}

TEST_F(BeamManagerTest, AKeptBeamIsSimulatedFromItsKeptCellInItsKeptDirection) {
    BeamBehaviour* a = Beam("A", {0, 0}, Dir::Right);
    a->keepBeamAlive = true;
    a->keepBeamAlivePos = {10, -4};
    a->keepBeamAliveDir = Dir::Down;
    w.beams->UpdateCollisions();
    const auto& sim = Sim(a);
    EXPECT_EQ(sim.vDir, Vec2i(0, -1));
    ASSERT_FALSE(sim.positions.empty());
    // A simulated path begins one cell ahead of its start, so going down from (10, -4) the first
    // position is (10, -6).
    EXPECT_EQ(sim.positions.front(), Vec2i(10, -6));
}

// A and B first cross at (6, 0). C then comes down column x = 2 and crosses A at (2, 0), before A
// ever reaches B, so B must lose its link and get its full range of 40 back. C is 6 units from
// that crossing and keeps 4.
TEST_F(BeamManagerTest, AThirdBeamAcrossACollidingPairResetsBothWithinTheSameFrame) {
    BeamBehaviour* a = Beam("A", {0, 0}, Dir::Right);
    BeamBehaviour* b = Beam("B", {6, -6}, Dir::Up);
    w.beams->UpdateCollisions();
    ASSERT_EQ(Sim(a).collidingBeam, &Sim(b)) << "the pair cut each other";
    ASSERT_EQ(Sim(b).collidingBeam, &Sim(a));

    BeamBehaviour* c = Beam("C", {2, 6}, Dir::Down);
    w.beams->UpdateCollisions();
    EXPECT_EQ(Sim(c).collidingBeam, &Sim(a));
    EXPECT_EQ(Sim(a).collidingBeam, &Sim(c)) << "A now stops at C, nearer than B";
    EXPECT_EQ(Sim(b).collidingBeam, nullptr) << "B was reset and is free again";
    EXPECT_EQ(a->currentMaxDistance, 0.f) << "A's only cell is the crossing with C";
    EXPECT_EQ(c->currentMaxDistance, 4.f);
    EXPECT_EQ(b->currentMaxDistance, 40.f);
    EXPECT_TRUE(Sim(a).isResolved && Sim(b).isResolved && Sim(c).isResolved);
}

TEST_F(BeamManagerTest, ArrivingAtTheLastCellOfACollidedBeamOnlyRelinksIt) {
    // A and B cut each other at (6, 0), A's last cell; C arrives head-on along A's path and reaches that
    // very cell, so it only takes over A's link and A keeps its path.
    BeamBehaviour* a = Beam("A", {0, 0}, Dir::Right);
    BeamBehaviour* b = Beam("B", {6, -6}, Dir::Up);
    w.beams->UpdateCollisions();
    // A cut path keeps the shared cell as its last position, although currentMaxDistance leaves
    // that cell out.
    ASSERT_EQ(Sim(b).positions.back(), Vec2i(6, 0));
    BeamBehaviour* c = Beam("C", {12, 0}, Dir::Left);
    w.beams->UpdateCollisions();
    EXPECT_EQ(Sim(c).collidingBeam, &Sim(a));
    EXPECT_EQ(Sim(a).collidingBeam, &Sim(c)) << "A's link moves to the newcomer; A stays resolved";
    EXPECT_EQ(Sim(a).positions.back(), Vec2i(6, 0));
    // Links need not be mutual: B still points at A after A's link has moved to C, and B's length
    // stays valid because A still ends in the shared cell.
    EXPECT_EQ(Sim(b).collidingBeam, &Sim(a));
    // All three end in the shared cell: the head-on pair halves the cells between them.
    EXPECT_EQ(a->currentMaxDistance, 4.f);
    EXPECT_EQ(c->currentMaxDistance, 4.f);
    EXPECT_EQ(b->currentMaxDistance, 4.f);
}

// Rows of beams running right and columns running up through them: every column that reaches a row
// makes that row simulate again, three simulations per pair.
void Lattice(int n, std::vector<BeamBehaviour*>& made,
             const std::function<BeamBehaviour*(const std::string&, Vec2i, Dir)>& beam) {
    // Row i and column i end up cutting each other at (2i + 2, 2i), because the columns before it
    // have already shortened the lower rows. Each pair costs one run for the row, one for the
    // column and a second one for the row.
    for (int i = 0; i < n; ++i) made.push_back(beam("H" + std::to_string(i), {-2, 2 * i}, Dir::Right));
    for (int j = 0; j < n; ++j) made.push_back(beam("V" + std::to_string(j), {2 * j + 2, -2}, Dir::Up));
}

TEST_F(BeamManagerTest, TheResolutionStopsAfter101SimulationsAndSaysWhere) {
    // The farthest crossing with 34 pairs is 2 * 33 + 4 = 70 units from its row's emitter, beyond
    // the default range of 40. The range has to be raised before the beams are made, since they
    // copy it.
    w.beams->maxDistance = 200;
    auto make = [this](const std::string& n, Vec2i c, Dir d) { return Beam(n, c, d); };
    std::vector<BeamBehaviour*> made;
    Lattice(33, made, make);  // 99 simulations
    w.beams->UpdateCollisions();
    EXPECT_FALSE(w.world.LogContains("max beam collision iterations reached"));
    EXPECT_EQ(w.beams->GetFirstUnresolvedBeam(), nullptr);

    // The manager is emptied before the objects are destroyed, so that the second lattice starts
    // without entries of the first.
    w.beams->ClearBeamCollisions();
    for (BeamBehaviour* b : made) Engine::Destroy(b->gameObject());
    made.clear();
    Lattice(34, made, make);  // 102 needed, one more than allowed
    w.beams->UpdateCollisions();
    // The 102nd run would have been the second one of H33, which V33 has just reset, so that row
    // is the one left unresolved.
    EXPECT_TRUE(w.world.LogContains("max beam collision iterations reached at V33 vs. H33\nNext unresolved: H33"));
    ASSERT_NE(w.beams->GetFirstUnresolvedBeam(), nullptr);
    w.beams->UpdateCollisions();
    int warnings = 0;
    // Each entry that begins with the warning adds one; the 33-pair lattice logged none, so the
    // two come from the two calls with 34 pairs.
    for (auto& m : Log::History()) warnings += m.text.rfind("max beam collision iterations reached", 0) == 0;
    EXPECT_EQ(warnings, 2) << "once per frame, and every frame starts afresh";
    // made[0] is H0, which starts at x = -2 and meets V0 at x = 2, so 4 units less one cell
    // remain.
    EXPECT_EQ(made[0]->currentMaxDistance, 2.f) << "lengths still come from what was simulated";
}

}  // namespace
}  // namespace pel
