// The soak tool's rules of a level at rest: each one, broken on purpose in the shipped test room, is
// reported in words that name the object and the cell; the room as shipped breaks none of them.
#include <cmath>
#include <functional>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "blocks/movable_block.h"
#include "core/engine.h"
#include "diagnostics/soak_checks.h"
#include "diagnostics/soak_run.h"
#include "grid/block_map_element_handler.h"
#include "grid/map.h"
#include "player/movement.h"
#include "support/game_globals.h"
#include "support/level_play.h"
#include "support/temp_dir.h"

namespace pel {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// One row of the table below. The text in `what` also becomes the test's name suffix, so it must
// be unique and made of letters, digits or underscores.
struct Breakage {
    const char* what;
    std::function<void(Engine&, Map&)> breakIt;  // null: leave the room as it is
    const char* expected;                        // a part of one problem reported; null: none at all
};

// The name must belong to an object in the running level, because the lookup result is
// dereferenced at once.
MovableBlock* Block(Engine& e, const char* name) { return e.FindByName(name)->GetComponent<MovableBlock>(); }

class SoakChecksTest : public ::testing::TestWithParam<Breakage> {
protected:
    test::ScopedGameGlobals globals_;
    test::TempDir data_{"pellimor-soak-checks"};
};

// Plays the room until it is at rest, checks it, applies the row's breakage and checks again. The
// problems are copied out of the callback and judged after the play has ended.
TEST_P(SoakChecksTest, FindsWhatIsBrokenAndOnlyThat) {
    const Breakage& b = GetParam();
    std::vector<std::string> problems;
    test::LevelPlay play;
    play.level = "levels/test-level";
    play.dataDir = data_.str();
    play.frames = 90;  // the robot has landed and both crates rest
    play.dump = false;
    test::PlayLevel(play, [&](GameSession& s, int frame) {
        // With 90 frames the callback lets frames 0 to 88 pass and does its work once, on frame
        // 89.
        if (frame < play.frames - 1) return true;
        if (!Map::instance) {
            // ASSERT macros return void and would not compile in a lambda that returns bool, hence
            // the explicit failure and return.
            ADD_FAILURE() << "no map in the test room";
            return false;
        }
        // The sound room is checked first, so a problem in the second check can only come from the
        // breakage.
        EXPECT_TRUE(CheckLevelAtRest(s.engine(), *Map::instance).empty()) << "the room as shipped is sound";
        if (b.breakIt) b.breakIt(s.engine(), *Map::instance);
        // No frame runs between the breakage and this check, so the game gets no chance to react
        // to the changed state.
        problems = CheckLevelAtRest(s.engine(), *Map::instance);
        return false;
    });
    if (!b.expected) {
        EXPECT_TRUE(problems.empty());
        return;
    }
    // One matching problem is enough, since a single breakage may raise several.
    EXPECT_THAT(problems, Contains(HasSubstr(b.expected)));
}

// At namespace scope the captureless lambdas below can read it.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The expected texts hold positions from the shipped room, so moving its crates means editing
// them. Cells are 2 wide and centred on even coordinates: (-8, -4) spans x -9 to -7 and y -5 to
// -3, which is why a robot put at (-8.5, -4.5) is inside Block A.
INSTANTIATE_TEST_SUITE_P(
    Rules, SoakChecksTest,
    ::testing::Values(
        Breakage{"Sound", nullptr, nullptr},
        Breakage{"ElementLeftBehind",
                 [](Engine& e, Map& m) {
                     // Only the map element moves, one cell to the right; the block itself stays,
                     // so the two disagree.
                     m.SetMapElementPos(Block(e, "Block A")->mapHandler->element(), Vec2i(-6, -4));
                 },
                 "block 'Block A' rests in (-8, -4) but its map element is in (-6, -4)"},
        Breakage{"ElementLost",
                 [](Engine& e, Map& m) { m.RemoveMapElement(Block(e, "Block A")->mapHandler->element()); },
                 "block 'Block A' resting in (-8, -4) has 0 map elements instead of one"},
        Breakage{"CarriedBlockStillFiled", [](Engine& e, Map&) { Block(e, "Block B")->isCarried = true; },
                 "carried block 'Block B' still has a movable element in (10, -2)"},
        Breakage{"ElementOfSwitchedOffObject", [](Engine& e, Map&) { e.FindByName("Block A")->SetActive(false); },
                 "belongs to 'Block A', which is switched off"},
        Breakage{"BlockInWall",
                 [](Engine& e, Map& m) {
                     // Block and element move together, so they still agree and the clash with the
                     // floor is what remains.
                     MovableBlock* b = Block(e, "Block A");
                     b->SetCurrentPos(Vec3(-8, -6, 0));  // the floor under it
                     m.SetMapElementPos(b->mapHandler->element(), Vec2i(-8, -6));
                 },
                 "block 'Block A' in (-8, -6) shares it with solid 'GridSolid'"},
        Breakage{"TwoBlocksInOneCell",
                 [](Engine& e, Map& m) {
                     // Block B joins Block A in its cell. The expected text stops before the
                     // letter, so it matches whichever of the two is named as the other solid.
                     MovableBlock* b = Block(e, "Block B");
                     b->SetCurrentPos(Vec3(-8, -4, 0));
                     m.SetMapElementPos(b->mapHandler->element(), Vec2i(-8, -4));
                 },
                 "shares it with solid 'Block"},
        Breakage{"SecondRobot", [](Engine& e, Map&) { e.CreateObject("Twin")->AddComponent<Movement>(); },
                 "2 robots in the level instead of one"},
        Breakage{"RobotInWall",
                 [](Engine& e, Map&) { e.FindWithTag("Player")->SetPosition(Vec3(-8.5f, -4.5f, 0)); },
                 "the robot at (-8.500000, -4.500000) stands inside solid cell (-8, -4) ('Block A')"},
        Breakage{"BlockGlidingToNowhere", [](Engine& e, Map&) { Block(e, "Block B")->targetPos.y = kNaN; },
                 "block 'Block B' glides to or from a position that is not a number"},
        Breakage{"ObjectAtNowhere", [](Engine& e, Map&) { e.FindByName("Level Start")->SetPosition(Vec3(kNaN, 0, 0)); },
                 "object 'Level Start' has a position that is not a number"}),
    [](const ::testing::TestParamInfo<Breakage>& p) { return std::string(p.param.what); });

// The soak run repeats itself for a seed (so that a failure it reports can be played again), and a
// different seed plays a different game.
TEST(SoakRunTest, TheSameSeedPlaysTheSameRun) {
    test::ScopedGameGlobals globals;
    test::TempDir data("pellimor-soak-run");
    auto run = [&](uint64_t seed) {
        SoakRun r;
        r.level = "levels/03-lift";
        r.seed = seed;
        r.frames = 900;
        r.assetsDir = PELLIMOR_SOURCE_ASSETS;
        r.dataDir = data.str();
        return RunSoak(r);
    };
    // Declarators are initialised from left to right, so the runs follow one another, all given
    // the same data folder.
    const SoakResult a = run(5), b = run(5), c = run(6);
    ASSERT_TRUE(a.startError.empty()) << a.startError;
    // The message is evaluated only when the expectation fails, which is when `failure` is set and
    // can be dereferenced.
    EXPECT_FALSE(a.failure) << a.failure->problems[0];
    EXPECT_EQ(a.frames, 900);
    // Without checks and uses above zero, the comparison below could pass on two runs that did
    // nothing.
    EXPECT_GT(a.checks, 0);
    EXPECT_GT(a.uses, 0);
    EXPECT_EQ(std::tie(a.frames, a.checks, a.uses, a.undos, a.restarts, a.wins),
              std::tie(b.frames, b.checks, b.uses, b.undos, b.restarts, b.wins));
    // One differing counter is enough. The frame count is left out because both seeds may play all
    // 900.
    EXPECT_NE(std::tie(a.checks, a.uses, a.undos), std::tie(c.checks, c.uses, c.undos));
}

// A run that cannot start (no such level) says so instead of playing nothing and passing.
TEST(SoakRunTest, ALevelThatDoesNotStartIsReported) {
    test::ScopedGameGlobals globals;
    test::TempDir data("pellimor-soak-run");
    // Seed and frame count keep their defaults, as the run should end before either matters.
    SoakRun r;
    r.level = "levels/no-such-level";
    r.assetsDir = PELLIMOR_SOURCE_ASSETS;
    r.dataDir = data.str();
    const SoakResult result = RunSoak(r);
    EXPECT_THAT(result.startError, HasSubstr("no-such-level"));
    EXPECT_EQ(result.frames, 0);
}

}  // namespace
}  // namespace pel
