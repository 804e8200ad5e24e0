// The route search of click-to-move: which cells a route goes through for the robot's moves (walks,
// falls, ledge climbs, turns, upward beams), the nearest cell for a target it cannot reach, and the
// limits on route length and search effort.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/movable_block.h"
#include "core/engine.h"
#include "grid/utils.h"
#include "player/click_to_move.h"
#include "player/play_world.h"

namespace pel::test {
namespace {

std::vector<Vec2i> Cells(const Pathfinding& p) {
    std::vector<Vec2i> out;
    for (const Step* s : p.steps) out.push_back(s->pos);
    return out;
}

std::string Show(const std::vector<Vec2i>& cells) {
    std::string s;
    for (Vec2i c : cells) s += "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ") ";
    return s;
}

// A played world whose robot has settled, with its click-to-move ready. The input stays in CONTROLLER
// mode, so the searches here are run by hand and nothing walks.
class RouteSearch {
public:
    explicit RouteSearch(const std::vector<std::string>& rows) : w(rows) {
        w.Frames(3, 1.f / 60.f);
        path = w.player->GetComponent<ClickToMove>();
    }

    // A search from `from` (the robot's cell by default) to `target`.
    std::vector<Vec2i> Search(Vec2i target) {
        path->target = target;
        path->CreatePath();
        return Cells(*path);
    }
    std::vector<Vec2i> SearchFrom(Vec2i from, Vec2i target) {
        w.movement->centerGridPos = from;
        return Search(target);
    }

    // A beam element in `cell` whose emitter faces `dir`; later beams in the same cell come after it.
    void AddBeam(Vec2i cell, Dir dir) {
        GameObject* emitter = w.engine().CreateObject("Emitter " + std::to_string(beams_++));
        emitter->SetActive(false);  // only its facing matters here
        emitter->AddComponent<MovableBlock>()->dir = dir;
        w.map->AddMapElement(emitter, cell, ObstacleType::None, EffectType::Beam);
    }

    PlayWorld w;
    ClickToMove* path = nullptr;

private:
    int beams_ = 0;
};

// Cells: column c is x = -10 + 2c, row r is y = 6 - 2r.
const std::vector<std::string> kFlat = {
    "#.........#",  // y 6
    "#.........#",  // y 4
    "#...R.....#",  // y 2: the robot at (-2, 2)
    "###########",  // y 0
};

TEST(RouteSearchTest, AFlatWalkGoesStraightToTheTargetEitherWay) {
    struct Case {
        Vec2i target;
        std::vector<Vec2i> route;
        int direction;
    };
    const Case cases[] = {
        {{4, 2}, {{-2, 2}, {0, 2}, {2, 2}, {4, 2}}, 1},
        {{-6, 2}, {{-2, 2}, {-4, 2}, {-6, 2}}, -1},
    };
    for (const Case& c : cases) {
        RouteSearch r(kFlat);
        EXPECT_EQ(r.Search(c.target), c.route) << Show(r.Search(c.target));
        for (size_t k = 1; k < r.path->steps.size(); ++k) {
            EXPECT_EQ(r.path->steps[k]->direction, c.direction) << "entry " << k;
            EXPECT_EQ(r.path->steps[k]->length, int(k));
        }
        EXPECT_EQ(r.path->steps.back()->distance, 0);
        EXPECT_EQ(r.path->steps.front()->parent, nullptr) << "the route starts at the robot's own cell";
    }
}

TEST(RouteSearchTest, ATargetOnTheRobotsOwnCellGivesTwoEntriesOnThatCell) {
    RouteSearch r(kFlat);
    EXPECT_EQ(r.Search({-2, 2}), (std::vector<Vec2i>{{-2, 2}, {-2, 2}}));
    EXPECT_EQ(r.path->steps[1]->distance, 1000) << "the step made at the target is never moved";
}

TEST(RouteSearchTest, ALedgeOneCellHighIsClimbedInTwoEntries) {
    RouteSearch r({
        "#.........#",  // y 6
        "#.........#",  // y 4
        "#.R....####",  // y 2: the robot at (-6, 2), a ledge from x 4
        "###########",  // y 0
    });
    EXPECT_EQ(r.Search({6, 4}),
              (std::vector<Vec2i>{{-6, 2}, {-4, 2}, {-2, 2}, {0, 2}, {2, 2}, {2, 4}, {4, 4}, {6, 4}}));
}

TEST(RouteSearchTest, AnUnreachableTargetGetsNoRoute) {
    RouteSearch r({
        "#.........#",  // y 6
        "#......#..#",  // y 4: a wall two cells high at x 4
        "#.R....#..#",  // y 2
        "###########",  // y 0
    });
    EXPECT_TRUE(r.Search({8, 2}).empty()) << "behind the wall, not up to it";
    EXPECT_TRUE(r.Search({0, 6}).empty()) << "in the air";
    EXPECT_EQ(r.Search({0, 2}).back(), Vec2i(0, 2)) << "a cell it can reach still gets its route";
}

TEST(RouteSearchTest, AClickOnTheFloorGoesToTheCellAboveIt) {
    // The floor cell itself is solid; of the cells 2 away only the one above it can be stood in.
    RouteSearch r(kFlat);
    const std::vector<Vec2i> route = r.Search({4, 0});
    EXPECT_EQ(route.back(), Vec2i(4, 2)) << Show(route);
    EXPECT_EQ(r.path->steps.back()->length, 3);
}

TEST(RouteSearchTest, AWalkOffAnEdgeFallsAndCanTurnWhereItLands) {
    RouteSearch r({
        "#.R.......#",  // y 6: the robot at (-6, 6) on a shelf that ends at x -2
        "#####.....#",  // y 4
        "#.........#",  // y 2
        "###########",  // y 0
    });
    // Under the shelf, back towards the robot: reachable only by turning after the fall.
    const std::vector<Vec2i> route = r.Search({-2, 2});
    EXPECT_EQ(route, (std::vector<Vec2i>{{-6, 6}, {-4, 6}, {-2, 6}, {0, 6}, {0, 4}, {0, 2}, {-2, 2}})) << Show(route);
    EXPECT_EQ(r.path->steps.back()->direction, -1);
    EXPECT_EQ(r.path->steps[4]->direction, 1) << "a fall keeps the direction it was walking in";
}

TEST(RouteSearchTest, ClimbingNeedsSolidGroundNotAnUpwardBeamUnderTheRobot) {
    struct Case {
        const char* what;
        bool beamUnder;
        bool climbs;
    };
    for (const Case c : {Case{"solid ground", false, true}, Case{"an upward beam", true, false}}) {
        RouteSearch r({
            "#.........#",                             // y 6
            "#.........#",                             // y 4
            "#......#..#",                             // y 2: the ledge at (4, 2)
            c.beamUnder ? "#.R.......#" : "#.R...#...#",  // y 0: under the searching cell (2, 2)
            "###########",                             // y -2
        });
        if (c.beamUnder) r.AddBeam({2, 0}, Dir::Up);
        const std::vector<Vec2i> route = r.SearchFrom({2, 2}, {4, 4});
        EXPECT_EQ(!route.empty() && route.back() == Vec2i(4, 4), c.climbs) << c.what << ": " << Show(route);
    }
}

TEST(RouteSearchTest, InsideAnUpwardBeamTheOnlyMoveIsUp) {
    RouteSearch r({
        "#.........#",  // y 6
        "#.........#",  // y 4
        "#.R.......#",  // y 2
        "###########",  // y 0
    });
    r.AddBeam({2, 2}, Dir::Up);
    r.AddBeam({2, 4}, Dir::Up);
    const std::vector<Vec2i> route = r.SearchFrom({2, 2}, {4, 2});
    ASSERT_GE(route.size(), 3u) << Show(route);
    EXPECT_EQ(route[1], Vec2i(2, 4)) << Show(route);
    EXPECT_EQ(route[2], Vec2i(2, 6)) << "it floats on to the top of the beam";
    EXPECT_EQ(route.back(), Vec2i(4, 2)) << "and comes down beside it";
}

TEST(RouteSearchTest, AnUpwardBeamLiftsTheRouteOntoAHighShelf) {
    RouteSearch r({
        "#.........#",  // y 6
        "#.........#",  // y 4
        "#......####",  // y 2: a shelf two cells high from x 4
        "#.R....####",  // y 0: the robot at (-6, 0)
        "###########",  // y -2
    });
    for (int y : {0, 2, 4}) r.AddBeam({2, y}, Dir::Up);
    const std::vector<Vec2i> route = r.Search({6, 4});
    EXPECT_EQ(route, (std::vector<Vec2i>{{-6, 0}, {-4, 0}, {-2, 0}, {0, 0}, {2, 0}, {2, 2}, {2, 4}, {2, 6}, {4, 6},
                                         {4, 4}, {6, 4}}))
        << Show(route);
}

TEST(RouteSearchTest, WhenBeamsShareACellTheFirstOneDecides) {
    for (bool upFirst : {true, false}) {
        RouteSearch r(kFlat);
        r.AddBeam({0, 2}, upFirst ? Dir::Up : Dir::Right);
        r.AddBeam({0, 2}, upFirst ? Dir::Right : Dir::Up);
        const std::vector<Vec2i> route = r.SearchFrom({0, 2}, {2, 2});
        ASSERT_GE(route.size(), 2u);
        EXPECT_EQ(route[1], upFirst ? Vec2i(0, 4) : Vec2i(2, 2)) << (upFirst ? "up first" : "right first");
    }
}

TEST(RouteSearchTest, RoutesStopAtTwentyMoves) {
    RouteSearch r({
        "#.............................#",
        "#.............................#",
        "#R............................#",  // y 2: the robot at (-8, 2), its back to the wall
        "###############################",
    });
    const std::vector<Vec2i> route = r.Search({48, 2});
    ASSERT_EQ(route.size(), size_t(Pathfinding::MaxLength) + 1) << Show(route);
    EXPECT_EQ(route.back(), Vec2i(-8 + 2 * Pathfinding::MaxLength, 2));
    EXPECT_LT(r.path->lastIterations(), Pathfinding::Iterations);
    EXPECT_FALSE(r.w.world().LogContains("Max pathfinding interations reached!"));
}

TEST(RouteSearchTest, ASearchStopsAfterTwoHundredExpansionsAndUsesTheBestSoFar) {
    // A stepped pyramid with the robot on top: every landing on a step turns back up as well as going
    // on down, and both ways lead to more landings, so the search tree keeps branching.
    RouteSearch r({
        "#.................#",  // y 6
        "#........R........#",  // y 4: the robot at (8, 4)
        "#.......###.......#",  // y 2
        "#......#####......#",  // y 0
        "#.....#######.....#",  // y -2
        "#....#########....#",  // y -4
        "###################",  // y -6
    });
    const std::vector<Vec2i> route = r.Search({-8, -4});
    EXPECT_EQ(r.path->lastIterations(), Pathfinding::Iterations);
    EXPECT_TRUE(r.w.world().LogContains("Max pathfinding interations reached!"));
    ASSERT_GE(route.size(), 2u);
    EXPECT_LT(route.back().y, 4) << "the best cell found so far is on the way down: " << Show(route);
    EXPECT_LT(Utils::DistanceManhattan(route.back(), Vec2i(-8, -4)), Utils::DistanceManhattan(Vec2i(8, 4), Vec2i(-8, -4)));
}

TEST(RouteSearchTest, TheDebugLineReportsTheResult) {
    RouteSearch r(kFlat);
    r.path->debug = true;
    r.Search({4, 2});
    EXPECT_TRUE(r.w.world().LogContains("Pathfinding target (4, 2) found in "));
    EXPECT_TRUE(r.w.world().LogContains(" iterations.\nDistance to target (4, 2): 0. Path length: 3. Max Length: 20"));
}

}  // namespace
}  // namespace pel::test
