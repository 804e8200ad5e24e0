// The teleporter, duplicator and firework levels played by the real game binary with scripted input: the
// solution takes the Atom and ends the level at its exit, the mechanism does the step the robot cannot do
// alone, and walking about without it never reaches the exit.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "content/shipped_level_test.h"
#include "core/json.h"

namespace {

class MechanismLevelsB : public pel::test::ShippedLevelTest {
protected:
    // Every run starts from no saves, as a first play of the level would.
    pel::Json Play(const std::string& level, const std::string& script, int frames, int seed = 1) {
        ClearData();
        return ShippedLevelTest::Play(level, script, frames, seed);
    }

    static std::pair<float, float> RobotAt(const pel::Json& dump) {
        const pel::Json* o = Object(dump, "Player");
        EXPECT_NE(o, nullptr) << "the robot is missing from the dump";
        if (!o) return {0, 0};
        return {(*o)["position"][0].get<float>(), (*o)["position"][1].get<float>()};
    }

    // The map cells of every registered block with that name, in scene order (a clone keeps its
    // prototype's name).
    static std::vector<std::pair<int, int>> CellsOf(const pel::Json& dump, const std::string& name) {
        std::vector<std::pair<int, int>> cells;
        for (auto& o : dump["objects"]) {
            if (o["name"] != name) continue;
            for (auto& c : o["components"])
                if (c["type"] == "BlockMapElementHandler" && c["fields"]["element"].is_array())
                    cells.emplace_back(c["fields"]["element"][0].get<int>(), c["fields"]["element"][1].get<int>());
        }
        return cells;
    }
};

// Each solution ends the level at the exit with the Atom taken, and the game goes back to the world map.
TEST_F(MechanismLevelsB, EachSolutionTakesTheAtomAndLeavesByTheExit) {
    struct Case {
        const char* level;
        const char* script;
        int atExit;   // a little after the robot has reached the exit, while the level manager is still there
        int onMap;    // once the way back to the map is over
    };
    const Case cases[] = {
        {"09-teleporters", "09-teleporters.input", 350, 470},
        {"10-duplicator", "10-duplicator.input", 825, 945},
        {"11-fireworks", "11-fireworks.input", 460, 580},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        pel::Json before = Play(c.level, c.script, c.atExit - 60);
        EXPECT_FALSE(ResultOf(before).complete) << "the level ends later than the script expects";

        pel::Json atExit = Play(c.level, c.script, c.atExit);
        Result r = ResultOf(atExit);
        ASSERT_TRUE(r.managerPresent);
        EXPECT_TRUE(r.complete) << "the exit was not reached";
        EXPECT_TRUE(r.collected) << "the Atom was not taken on the way";
        const pel::Json* exit = Fields(atExit, "Exit", "LevelExitBehaviour");
        ASSERT_NE(exit, nullptr);
        EXPECT_TRUE((*exit)["isCollectibleCollected"].get<bool>());

        pel::Json later = Play(c.level, c.script, c.onMap);
        EXPECT_EQ(ScenePaths(later), (std::vector<std::string>{"scenes/boot", "scenes/world-map"}));
        for (auto& m : later["log"]) EXPECT_NE(m["type"], "Error") << m["text"];
    }
}

// Standing still or walking off in either direction never ends a level: each needs its mechanism.
TEST_F(MechanismLevelsB, WithoutTheMechanismTheExitIsOutOfReach) {
    struct Case {
        const char* level;
        const char* script;
    };
    const Case cases[] = {
        {"09-teleporters", ""},
        {"09-teleporters", "walk-right.input"},  // into the dividing wall
        {"10-duplicator", ""},
        {"10-duplicator", "walk-right.input"},   // over the crate and through the blank, to the wall
        {"10-duplicator", "walk-left.input"},
        {"11-fireworks", ""},
        {"11-fireworks", "walk-right.input"},    // into the dip, below the plugged step
        {"11-fireworks", "walk-left.input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " / " + (*c.script ? c.script : "no input"));
        pel::Json d = Play(c.level, c.script, 600);
        Result r = ResultOf(d);
        ASSERT_TRUE(r.managerPresent);
        EXPECT_FALSE(r.complete);
        EXPECT_FALSE(r.collected);
        EXPECT_EQ(ScenePaths(d).back(), std::string("levels/") + c.level);
    }
}

// 09-teleporters: the walk left ends in the right-hand room, which no walking reaches.
TEST_F(MechanismLevelsB, TheTeleporterCarriesTheRobotPastTheWall) {
    auto [x, y] = RobotAt(Play("09-teleporters", "09-teleporters.input", 40));
    EXPECT_LT(x, 0.f) << "starts left of the wall";
    std::tie(x, y) = RobotAt(Play("09-teleporters", "09-teleporters.input", 160));
    EXPECT_GT(x, 1.f) << "arrived beside the right-hand teleporter";
    EXPECT_NEAR(y, -4.95, 0.1) << "on the floor of the partner's cell";
}

// 10-duplicator: the crate on the pad puts a copy on each blank, at the feet of both walls, and the crate
// itself stays on the pad.
TEST_F(MechanismLevelsB, TheCrateOnThePadCopiesItselfOntoBothBlanks) {
    pel::Json start = Play("10-duplicator", "", 5);
    EXPECT_EQ(CellsOf(start, "Crate"), (std::vector<std::pair<int, int>>{{-4, -4}}));
    EXPECT_EQ(CellsOf(start, "Blank Right"), (std::vector<std::pair<int, int>>{{8, -4}}));
    EXPECT_EQ(CellsOf(start, "Blank Left"), (std::vector<std::pair<int, int>>{{-12, -4}}));

    pel::Json cloned = Play("10-duplicator", "10-duplicator.input", 190);
    const pel::Json* dup = Fields(cloned, "Duplicator", "DuplicatorBehaviour");
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ((*dup)["state"], "CLONES_DONE");
    EXPECT_EQ(CellsOf(cloned, "Crate"), (std::vector<std::pair<int, int>>{{2, -4}, {8, -4}, {-12, -4}}));
    EXPECT_TRUE(CellsOf(cloned, "Blank Right").empty()) << "a blank leaves the map while its copy stands";
    EXPECT_TRUE(CellsOf(cloned, "Blank Left").empty());
}

// 11-fireworks: the rocket from the firework put down facing right over the dip knocks the crate off the
// step into the cell beside it, however its flight happens to scatter; the firework stays where it was
// put.
TEST_F(MechanismLevelsB, TheRocketKnocksTheCrateOffTheStep) {
    pel::Json start = Play("11-fireworks", "", 5);
    EXPECT_EQ(CellsOf(start, "Crate"), (std::vector<std::pair<int, int>>{{4, -2}}));

    for (int seed : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        pel::Json pushed = Play("11-fireworks", "11-fireworks.input", 220, seed);
        EXPECT_EQ(CellsOf(pushed, "Crate"), (std::vector<std::pair<int, int>>{{6, -2}}));
        EXPECT_EQ(CellsOf(pushed, "Firework"), (std::vector<std::pair<int, int>>{{0, -2}}));
        const pel::Json* fw = Fields(pushed, "Firework", "MovableBlock");
        ASSERT_NE(fw, nullptr);
        EXPECT_EQ((*fw)["dir"], "Right");
    }
}

}  // namespace
