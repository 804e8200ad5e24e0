// The first three levels played by the real game binary with scripted input, judged from the state dump
// the way a player would judge them: where the robot ends up, what it stands on, where the crate lies,
// and whether the level ended at its exit with the Atom.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/shipped_level_test.h"
#include "core/json.h"

namespace {

struct Robot {
    float x = 0, y = 0;
    int legsX = 0, legsY = 0;
    float facing = 0;
    bool grounded = false;
    std::string carried;  // empty when nothing is carried
};

class TeachingLevels : public pel::test::ShippedLevelTest {
protected:
    static Robot RobotOf(const pel::Json& dump) {
        Robot r;
        const pel::Json* o = Object(dump, "Player");
        const pel::Json* m = Fields(dump, "Player", "Movement");
        const pel::Json* c = Fields(dump, "Carry", "Carry");
        EXPECT_TRUE(o && m && c) << "the robot is missing from the dump";
        if (!o || !m || !c) return r;
        r.x = (*o)["position"][0].get<float>();
        r.y = (*o)["position"][1].get<float>();
        r.legsX = (*m)["legsGridPos"][0].get<int>();
        r.legsY = (*m)["legsGridPos"][1].get<int>();
        r.facing = (*m)["facing"].get<float>();
        r.grounded = (*m)["isGrounded"].get<bool>();
        if ((*c)["carriedBlock"].is_string()) r.carried = (*c)["carriedBlock"].get<std::string>();
        return r;
    }

    // The map cell the crate is registered in, or (999, 999) when it is not in the map.
    static std::pair<int, int> CrateCell(const pel::Json& dump) {
        const pel::Json* h = Fields(dump, "Crate", "BlockMapElementHandler");
        if (!h || !(*h)["element"].is_array()) return {999, 999};
        return {(*h)["element"][0].get<int>(), (*h)["element"][1].get<int>()};
    }
};

// The start of 01-walk stands on the floor (feet at y -5) with the level's left wall two cells away.
TEST_F(TeachingLevels, WalkingIntoTheWallStops) {
    Robot r = RobotOf(Play("01-walk", "walk-left.input", 120));
    EXPECT_EQ(r.facing, -1);
    EXPECT_TRUE(r.grounded);
    EXPECT_NEAR(r.y, -4.95, 0.1) << "a wall must not be climbed";
    // Against the wall, not in it and not held back a cell early.
    EXPECT_GT(r.x, -19.0);
    EXPECT_LT(r.x, -17.9);
}

// 01-walk walked to the right: one-cell ledges are climbed, the far edge is a drop into a pit, and the
// pit's two-cell wall stops the robot on the floor.
TEST_F(TeachingLevels, WalkClimbsOneCellLedgesFallsAndIsRefusedByATwoCellWall) {
    struct Case {
        int frames;
        int legsY;
        float minX, maxX;
        const char* what;
    };
    const Case cases[] = {
        {100, -2, -12, -8, "on the first ledge"},
        {180, 0, -6, -2, "on the second ledge"},
        {360, -4, 7, 9, "landed in the pit, held by its two-cell wall"},
    };
    for (const Case& c : cases) {
        Robot r = RobotOf(Play("01-walk", "walk-right.input", c.frames));
        EXPECT_EQ(r.legsY, c.legsY) << c.what << " at frame " << c.frames;
        EXPECT_TRUE(r.grounded) << c.what;
        EXPECT_GE(r.x, c.minX) << c.what;
        EXPECT_LE(r.x, c.maxX) << c.what;
        EXPECT_EQ(r.facing, 1) << c.what;
    }
}

// 02-climb: the staircase up to the shelf, the gap one cell deep, and the climb out of it.
TEST_F(TeachingLevels, ClimbTakesTheStairsFallsIntoTheGapAndClimbsOut) {
    struct Case {
        int frames;
        int legsY;
        float minX, maxX;
        bool grounded;
        const char* what;
    };
    const Case cases[] = {
        {270, 4, 0, 3, true, "on the top step"},
        {300, 2, 3, 7.5f, false, "falling into the gap"},
        {400, 4, 8, 19, true, "out of the gap on the far shelf"},
    };
    for (const Case& c : cases) {
        Robot r = RobotOf(Play("02-climb", "walk-right.input", c.frames));
        EXPECT_EQ(r.legsY, c.legsY) << c.what << " at frame " << c.frames;
        EXPECT_EQ(r.grounded, c.grounded) << c.what;
        EXPECT_GE(r.x, c.minX) << c.what;
        EXPECT_LE(r.x, c.maxX) << c.what;
    }
}

// Lifting the crate in front, turning round and dropping puts it in the cell behind the robot's back,
// on the floor, and the robot has not moved.
TEST_F(TeachingLevels, LiftTurnAndDropPutsTheCrateOnTheOtherSide) {
    pel::Json start = Play("03-lift", "", 5);
    EXPECT_EQ(CrateCell(start), std::make_pair(-10, -4));

    pel::Json lifted = Play("03-lift", "lift-turn-drop.input", 48);
    EXPECT_EQ(RobotOf(lifted).carried, "Crate");
    EXPECT_EQ(CrateCell(lifted), std::make_pair(999, 999)) << "a carried crate leaves the map";

    pel::Json dropped = Play("03-lift", "lift-turn-drop.input", 100);
    Robot r = RobotOf(dropped);
    EXPECT_EQ(r.carried, "");
    EXPECT_EQ(r.facing, -1);
    EXPECT_EQ(r.legsX, -12);
    EXPECT_EQ(CrateCell(dropped), std::make_pair(-14, -4));
}

// 03-lift is crossed by building the step: without the crate the two-cell wall holds the robot on the
// floor; with the crate dropped at its foot the robot climbs crate and wall and walks the top.
TEST_F(TeachingLevels, LiftLevelIsCrossedOnlyByBuildingTheStep) {
    Robot blocked = RobotOf(Play("03-lift", "walk-right.input", 420));
    EXPECT_NEAR(blocked.y, -4.95, 0.1) << "the crate itself is a one-cell step, but the wall must refuse";
    EXPECT_LT(blocked.x, 3.0f);

    pel::Json built = Play("03-lift", "lift-build-step.input", 420);
    Robot r = RobotOf(built);
    EXPECT_EQ(CrateCell(built), std::make_pair(2, -4));
    EXPECT_EQ(r.legsY, 0);
    EXPECT_TRUE(r.grounded);
    EXPECT_GT(r.x, 14.0f);
}

// Each of the three ends at its exit, with the Atom taken on the way: 01-walk by turning round in the pit
// and walking back into the hollow under the ledge, 02-climb by walking on along the far shelf, 03-lift by
// walking on along the top of the wall. The game then goes back to the world map.
TEST_F(TeachingLevels, EachLevelEndsAtItsExitWithTheAtom) {
    struct Case {
        const char* level;
        const char* script;
        int atExit;  // a little after the robot has reached the exit, while the level manager is still there
        int onMap;   // once the way back to the map is over
    };
    const Case cases[] = {
        {"01-walk", "01-walk-exit.input", 515, 640},
        {"02-climb", "walk-right.input", 490, 615},
        {"03-lift", "lift-build-step.input", 490, 615},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_FALSE(ResultOf(Play(c.level, c.script, c.atExit - 60)).complete) << "ended earlier than expected";
        Result r = ResultOf(Play(c.level, c.script, c.atExit));
        ASSERT_TRUE(r.managerPresent);
        EXPECT_TRUE(r.complete) << "the exit was not reached";
        EXPECT_TRUE(r.collected) << "the Atom was not taken on the way";
        pel::Json later = Play(c.level, c.script, c.onMap);
        EXPECT_EQ(ScenePaths(later), (std::vector<std::string>{"scenes/boot", "scenes/world-map"}));
        for (auto& m : later["log"]) EXPECT_NE(m["type"], "Error") << m["text"];
    }
}

// The exits are not on the way of walking on: the pit of 01-walk holds the robot short of the hollow, and
// without the step the wall of 03-lift keeps the robot from the top.
TEST_F(TeachingLevels, WalkingOnDoesNotReachTheExitOfTheWalkOrTheLiftLevel) {
    for (const char* level : {"01-walk", "03-lift"}) {
        SCOPED_TRACE(level);
        Result r = ResultOf(Play(level, "walk-right.input", 640));
        ASSERT_TRUE(r.managerPresent);
        EXPECT_FALSE(r.complete);
    }
}

// A first boot opens First Steps as the map's level; walking it to the exit returns to the world map,
// which saves the level as won with its Atom and opens the next level on the road.
TEST_F(TeachingLevels, AFirstBootPlaysFirstStepsAndItsExitIsRecordedOnTheMap) {
    pel::Json first = Play("", "", 10);
    EXPECT_EQ(ScenePaths(first), (std::vector<std::string>{"scenes/boot", "scenes/level-common", "levels/01-walk"}));

    pel::Json onMap = Play("", "01-walk-exit.input", 700);
    EXPECT_EQ(ScenePaths(onMap), (std::vector<std::string>{"scenes/boot", "scenes/world-map"}));
    pel::Json save;
    std::string error;
    ASSERT_TRUE(pel::ParseJson(pel::test::ReadText(dir / "data/save1.json"), save, error)) << error;
    std::map<std::string, const pel::Json*> levels;
    for (auto& l : save["levels"]) levels[l["id"].get<std::string>()] = &l;
    ASSERT_TRUE(levels.count("01-walk")) << save.dump();
    EXPECT_EQ((*levels["01-walk"])["isCompleted"], true);
    EXPECT_EQ((*levels["01-walk"])["isCollectibleCollected"], true);
    const pel::Json* next = nullptr;
    for (auto& o : onMap["objects"])
        for (auto& c : o["components"])
            if (c["type"] == "LevelNode" && c["fields"]["id"] == "02-climb") next = &c["fields"];
    ASSERT_NE(next, nullptr) << "no node for the next level on the map";
    EXPECT_EQ((*next)["isAccessible"], true) << "the next level is not opened";
    for (auto& m : onMap["log"]) EXPECT_NE(m["type"], "Error") << m["text"];
}

}  // namespace
