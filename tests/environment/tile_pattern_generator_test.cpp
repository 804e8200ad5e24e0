// The ground's tile pattern: tiles whose sides join, the weighted choice, the plain checker, the shared
// set on every level's ground, and the same ground for the same run seed.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/assets.h"
#include "core/tile_layer.h"
#include "environment/fx_test_world.h"
#include "environment/ground_pattern_setup.h"
#include "environment/simplify_visuals.h"
#include "environment/tile_pattern_generator.h"

namespace pel {
namespace {

using Sides = TilePatternGenerator::Sides;

std::string EdgeName(unsigned mask) {
    std::string s;
    for (int d = 0; d < 4; ++d) s += (mask >> d & 1) ? '1' : '0';
    return s;
}

PatternTileType Type(const std::string& tile, unsigned mask, int weight) {
    PatternTileType t;
    t.tile = tile;
    for (int d = 0; d < 4; ++d) t.edges[size_t(d)] = (mask >> d & 1) != 0;
    t.weight = weight;
    return t;
}

// Every edge combination once, named by its sides (up, right, down, left); the checker entries 0, 1, 4
// and 5 are "check/*" with weight 0.
std::shared_ptr<PatternGeneratorData> FullSet() {
    auto d = std::make_shared<PatternGeneratorData>();
    d->assetPath = "data/test-patterns";
    d->simpleTile = "simple";
    std::vector<PatternTileType> edges;
    for (unsigned m = 0; m < 16; ++m) edges.push_back(Type("t/" + EdgeName(m), m, 1));
    d->tileTypes = {Type("check/tl", 15, 0), Type("check/tr", 15, 0), edges[0], edges[1],
                    Type("check/bl", 15, 0), Type("check/br", 15, 0)};
    d->tileTypes.insert(d->tileTypes.end(), edges.begin() + 2, edges.end());
    return d;
}

class TilePatternTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimplifyVisuals::isDecorationsEnabled = true;
        fx.world.engine().Seed(7);
    }
    void TearDown() override { SimplifyVisuals::isDecorationsEnabled = true; }

    // A ground layer painted from character rows (top row first, '#' filled), the bottom-left character
    // at tile `origin`, with a generator on it that has not run yet.
    TilePatternGenerator* Ground(const std::vector<std::string>& rows, Vec2i origin = {-3, -2},
                                 std::shared_ptr<PatternGeneratorData> data = FullSet()) {
        GameObject* o = fx.Inactive("GridSolid");
        o->SetTag("GridSolid");
        layer = o->AddComponent<TileLayer>();
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                if (rows[r][c] == '#')
                    layer->SetTile({origin.x + int(c), origin.y + int(rows.size() - 1 - r)}, "ground");
        auto* g = o->AddComponent<TilePatternGenerator>();
        g->data = std::move(data);
        o->SetActive(true);
        return g;
    }

    // Every pair of neighbouring tiles agrees on their shared side, and every side towards an empty tile
    // is closed. Returns the first disagreement, or an empty string.
    std::string FirstSeamFault(const TilePatternGenerator& g) const {
        std::string fault;
        layer->ForEachTile([&](Vec2i t, int) {
            if (!fault.empty()) return;
            unsigned here = g.GetTileType(layer->GetTile(t)).EdgeMask();
            const Vec2i side[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
            for (int d = 0; d < 4; ++d) {
                Vec2i n = t + side[d];
                bool joins = here >> d & 1;
                bool should = layer->HasTile(n) && (g.GetTileType(layer->GetTile(n)).EdgeMask() >> ((d + 2) % 4) & 1);
                if (joins != should)
                    fault = "tile (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ") " +
                            layer->GetTile(t) + " side " + std::to_string(d) + " against " + layer->GetTile(n);
            }
        });
        return fault;
    }

    std::vector<std::string> Tiles() const {
        std::vector<std::string> out;
        layer->ForEachTile([&](Vec2i, int id) { out.push_back(layer->TileName(id)); });
        return out;
    }

    test::FxWorld fx;
    TileLayer* layer = nullptr;
};

TEST_F(TilePatternTest, BeforeTheFirstFrameEveryTileJoinsItsNeighboursAndClosesTowardsEmptyTiles) {
    // A wall, an overhang, a hole, a one-tile pillar, a lone tile and tiles on negative coordinates.
    auto* g = Ground({"##...#.#",
                      "####...#",
                      "#..#.#.#",
                      "#..###.#",
                      "########"});
    fx.Step();
    ASSERT_TRUE(g->isPainted);
    EXPECT_EQ(FirstSeamFault(*g), "");
    for (const std::string& t : Tiles()) EXPECT_EQ(t.rfind("t/", 0), 0u) << t << " is not a tile of the set";
    EXPECT_EQ(g->completedTilePositions.size(), Tiles().size());
    EXPECT_EQ(layer->GetTile({2, 2}), "t/0000") << "a lone tile is closed all round";
}

TEST_F(TilePatternTest, SidesJoinForManySeedsAndShapes) {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        fx.world.engine().Seed(seed);
        std::vector<std::string> rows;
        Random shape(seed * 977);
        for (int r = 0; r < 7; ++r) {
            std::string row;
            for (int c = 0; c < 11; ++c) row += shape.Range(0, 3) ? '#' : '.';
            rows.push_back(row);
        }
        auto* g = Ground(rows, {-5, -4});
        g->PaintOnce();
        EXPECT_EQ(FirstSeamFault(*g), "") << "seed " << seed;
        g->Generate();  // a later pass (decorations switched on again) joins as well
        EXPECT_EQ(FirstSeamFault(*g), "") << "seed " << seed << ", second pass";
        Engine::Destroy(g->gameObject());
        fx.Step();
    }
}

TEST_F(TilePatternTest, NeighbourEdgesAndIgnoredSides) {
    auto* g = Ground({"###", "#.."}, {0, 0});
    layer->SetTile({0, 1}, "t/0110");  // above (0, 0): its down edge joins
    layer->SetTile({1, 1}, "t/0101");  // right of (0, 1): its left edge joins
    layer->SetTile({2, 1}, "odd-tile");  // not in the set: joins on every side
    // (0, 0): up is the down edge of (0, 1); right and left empty; down empty.
    EXPECT_EQ(g->GetNeighboringEdges({0, 0}), (Sides{true, false, false, false}));
    EXPECT_EQ(g->GetNeighboringEdges({1, 1}), (Sides{false, true, false, true}));
    // (1, 0) is empty itself: above it t/0101 is closed below, to its left the unset "ground" joins.
    EXPECT_EQ(g->GetNeighboringEdges({1, 0}), (Sides{false, false, false, true}));
    EXPECT_EQ(g->GetTileType("odd-tile").EdgeMask(), 15u);
    EXPECT_EQ(g->GetTileType("odd-tile").tile, "simple");
    EXPECT_EQ(g->GetTileType("odd-tile").weight, 0);
    EXPECT_EQ(g->GetTileType("t/0110").EdgeMask(), 0b0110u);
    // Nothing decided yet: every filled neighbour is provisional and ignored, empty ones are not.
    EXPECT_EQ(g->GetIgnorableEdges({1, 1}), (Sides{false, true, false, true}));
    EXPECT_EQ(g->GetIgnorableEdges({0, 0}), (Sides{true, false, false, false}));
}

TEST_F(TilePatternTest, MatchingTypesAreThoseEqualOnEverySideNotIgnored) {
    auto* g = Ground({"#"});
    const auto& types = g->data->tileTypes;
    auto names = [&](const std::vector<int>& idx) {
        std::set<std::string> s;
        for (int i : idx) s.insert(types[size_t(i)].tile);
        return s;
    };
    EXPECT_EQ(names(g->GetMatchingTileTypes({false, false, false, false}, {false, false, false, false})),
              (std::set<std::string>{"t/0000"}))
        << "a tile whose neighbours are all empty gets only the type closed all round";
    EXPECT_EQ(names(g->GetMatchingTileTypes({true, false, false, true}, {false, true, true, false})),
              (std::set<std::string>{"t/1001", "t/1101", "t/1011", "t/1111"}));
    EXPECT_TRUE(g->GetMatchingTileTypes({}, {true, true, true, true}).size() == 16u)
        << "weight 0 (the checker entries) is never a candidate";
}

TEST_F(TilePatternTest, AChoiceIsProportionalToWeightAndWeightZeroIsNeverChosen) {
    auto d = std::make_shared<PatternGeneratorData>();
    d->assetPath = "data/weights";
    d->simpleTile = "simple";
    d->tileTypes = {Type("heavy", 0, 3), Type("never", 0, 0), Type("light", 0, 1), Type("negative", 0, -2)};
    // Lone tiles, far enough apart that none has a neighbour.
    std::vector<std::string> rows;
    for (int r = 0; r < 40; ++r) {
        std::string row;
        for (int c = 0; c < 79; ++c) row += (r % 2 == 0 && c % 2 == 0) ? '#' : '.';
        rows.push_back(row);
    }
    auto* g = Ground(rows, {0, 0}, d);
    std::map<std::string, int> count;
    for (int pass = 0; pass < 10; ++pass) {
        g->Generate();
        for (auto& t : Tiles()) ++count[t];
    }
    int total = count["heavy"] + count["light"];
    ASSERT_EQ(total, 10 * 20 * 40) << "every lone tile got one of the two";
    EXPECT_EQ(count["never"] + count["negative"], 0);
    EXPECT_NEAR(double(count["heavy"]) / total, 0.75, 0.02);
}

TEST_F(TilePatternTest, TheSameRunSeedPaintsTheSameGroundAndAnotherSeedAnother) {
    const std::vector<std::string> rows = {"#########", "#########", "###...###", "#########"};
    auto paint = [&](uint64_t seed) {
        fx.world.engine().Seed(seed);
        auto* g = Ground(rows);
        fx.Step();
        std::vector<std::string> tiles = Tiles();
        Engine::Destroy(g->gameObject());
        fx.Step();
        return tiles;
    };
    std::vector<std::string> a = paint(11), b = paint(11), c = paint(12);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(TilePatternTest, ThePlainCheckerFollowsTileParityAndLeavesEmptyTilesEmpty) {
    SimplifyVisuals::isDecorationsEnabled = false;
    auto* g = Ground({"##.#", "####"}, {-2, -1});  // rows y = 0 and y = -1, x = -2 .. 1
    fx.Step();
    // x odd / y even: entry 0; x even / y even: 1; x odd / y odd: 4; x even / y odd: 5.
    EXPECT_EQ(layer->GetTile({-1, 0}), "check/tl");
    EXPECT_EQ(layer->GetTile({-2, 0}), "check/tr");
    EXPECT_EQ(layer->GetTile({1, 0}), "check/tl");
    EXPECT_EQ(layer->GetTile({-1, -1}), "check/bl");
    EXPECT_EQ(layer->GetTile({0, -1}), "check/br");
    EXPECT_FALSE(layer->HasTile({0, 0}));
    EXPECT_EQ(layer->tileCount(), 7);

    // Switching decorations on again repaints the pattern over the checker.
    g->Generate();
    EXPECT_EQ(FirstSeamFault(*g), "");
    EXPECT_FALSE(layer->HasTile({0, 0}));
}

TEST_F(TilePatternTest, ASetWhoseSidesCannotJoinIsReportedOnceAndThePlainTileFillsIn) {
    auto d = std::make_shared<PatternGeneratorData>();
    d->assetPath = "data/broken-patterns";
    d->simpleTile = "simple";
    // Nothing may end on its right side, so the right-most tile of every row fits no type.
    d->tileTypes = {Type("a", 0b1111, 1), Type("b", 0b1110, 1), Type("c", 0b1011, 1), Type("d", 0b1010, 1),
                    Type("e", 0b0110, 1), Type("f", 0b0111, 1), Type("g", 0b0011, 1), Type("h", 0b0010, 1)};
    auto* g = Ground({"###", "###"}, {0, 0}, d);
    fx.Step();
    fx.Step();
    EXPECT_EQ(fx.world.CountLog("no tile type fits"), 1);
    EXPECT_TRUE(fx.world.LogContains("data/broken-patterns"));
    EXPECT_TRUE(fx.world.LogContains("tile (2, 0) of 'GridSolid'")) << "the first place that failed";
    EXPECT_TRUE(fx.world.LogContains("right closed"));
    EXPECT_EQ(layer->GetTile({2, 0}), "simple");
    EXPECT_EQ(layer->tileCount(), 6) << "the pass went on past the tiles that fit nothing";
    g->Generate();
    EXPECT_EQ(fx.world.CountLog("no tile type fits"), 1) << "told once per ground";
}

TEST_F(TilePatternTest, TooFewEntriesForTheCheckerAndNoDataAreToldOnce) {
    auto d = std::make_shared<PatternGeneratorData>();
    d->assetPath = "data/short";
    d->simpleTile = "simple";
    d->tileTypes = {Type("a", 0, 1)};
    auto* g = Ground({"##"}, {0, 0}, d);
    g->GenerateSimple();
    g->GenerateSimple();
    EXPECT_EQ(fx.world.CountLog("the plain checker takes entries"), 1);
    EXPECT_EQ(layer->GetTile({0, 0}), "simple");

    auto* bare = Ground({"#"}, {5, 5}, nullptr);
    bare->Generate();
    bare->GenerateSimple();
    EXPECT_EQ(fx.world.CountLog("has no pattern data"), 1);
    EXPECT_EQ(layer->GetTile({5, 5}), "ground");
}

TEST_F(TilePatternTest, TheSetupDressesEachNewGroundOnceAndLeavesALevelsOwnGenerator) {
    GameObject* o = fx.Object("Ground Patterns");
    auto* setup = o->AddComponent<GroundPatternSetup>();
    setup->data = FullSet();
    fx.Step();  // no ground yet

    GameObject* ground = fx.Object("GridSolid");
    ground->SetTag("GridSolid");
    layer = ground->AddComponent<TileLayer>();
    for (int x = 0; x < 4; ++x) layer->SetTile({x, 0}, "ground");
    fx.Step();
    auto* g = ground->GetComponent<TilePatternGenerator>();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->isPainted);
    for (const std::string& t : Tiles()) EXPECT_EQ(t.rfind("t/", 0), 0u) << t;
    EXPECT_EQ(FirstSeamFault(*g), "");
    fx.Step(3);
    std::vector<TilePatternGenerator*> all;
    ground->GetComponents(all);
    EXPECT_EQ(all.size(), 1u);

    // A restart: the old ground goes, a new one comes with its own generator and data.
    Engine::Destroy(ground);
    fx.Step();
    auto own = FullSet();
    own->assetPath = "data/own";
    auto* mine = Ground({"##"}, {0, 0}, own);
    fx.Step(2);
    all.clear();
    mine->gameObject()->GetComponents(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->data, own);
}

TEST(ShippedGroundPatterns, EveryEdgeCombinationHasATileTheSheetDrawsAndTheCheckerIsPlain) {
    test::TestWorld world(true);
    auto data = Assets::Get().Data<PatternGeneratorData>("data/ground-patterns");
    ASSERT_NE(data, nullptr);
    std::ifstream sheet(Assets::Get().FullPath("sprites/tiles.sheet"));
    std::stringstream text;
    text << sheet.rdbuf();
    auto drawn = [&](const std::string& tile) {
        const std::string prefix = "ground/";
        return tile.rfind(prefix, 0) == 0 && text.str().find("frame " + tile + "\n") != std::string::npos;
    };
    std::set<unsigned> covered;
    for (auto& t : data->tileTypes) {
        EXPECT_TRUE(drawn(t.tile)) << t.tile;
        if (t.weight > 0) covered.insert(t.EdgeMask());
    }
    EXPECT_EQ(covered.size(), 16u) << "a combination without a tile would leave a cell that nothing fits";
    EXPECT_TRUE(drawn(data->simpleTile));
    ASSERT_GE(data->tileTypes.size(), 6u);
    for (size_t i : {0u, 1u, 4u, 5u}) {
        EXPECT_EQ(data->tileTypes[i].tile.rfind("ground/plain/", 0), 0u);
        EXPECT_EQ(data->tileTypes[i].weight, 0) << "the checker tiles are never part of the pattern";
    }
    // The variants that give the ground its variety all take part.
    for (const char* v : {"ground/1111-stone", "ground/1111-roots", "ground/0111-flower"})
        EXPECT_TRUE(std::any_of(data->tileTypes.begin(), data->tileTypes.end(),
                                [&](auto& t) { return t.tile == v && t.weight > 0; }))
            << v;
}

}  // namespace
}  // namespace pel
